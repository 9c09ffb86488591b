// What a face (the SDL window, the headless machine, the browser page) does
// with the machine, and what the machine does in return. A face includes
// this header; the calls it names are the Machine's (machine.h).
//
// Start, once per run of the program:
//  1. A host whose one thread the program shares (a page) first calls
//     set_single_thread_host; its waits then hand the host its turn.
//  2. reset(config): a fresh machine in text mode 3, the clock at 0, empty
//     queues, no listeners and no poll hook; only the host stays.
//  3. Then the listeners it wants, all run on the program's thread:
//     set_change_listener (the picture or the pointer changed: a window
//     wakes to show it), set_tone_listener (a tone ended: a log),
//     set_poll_hook (every poll of the program: a script plays from it).
//  4. run_program(entry), on a thread of the face's own (the window) or on
//     the current one (headless, with its poll hook); a single-thread host
//     may call the entry itself and take its end through end_program.
//
// Input, from any thread, at any time after reset:
//  - press_key for the player's keys: the keyboard drops a press while its
//    buffer is full (Keyboard::BUFFER_LIMIT) and says so. push_key queues
//    every key (a script's).
//  - set_mouse, set_mouse_position, set_mouse_buttons, in pixels of the
//    current mode (mode_size); view.h maps a window's or a page's pixels to
//    them. A press and its release between two reads of the buttons are
//    both seen: the driver keeps the press for the next read.
//  Every input wakes a program that sleeps waiting for it.
//
// Output, read from any thread:
//  - take_change, then video_generation, frame_into (or frame),
//    mouse_pointer_visible and mode: what to show. The change listener runs
//    once for all the changes up to the next take_change. In text mode the
//    cursor blinks every TEXT_CURSOR_PHASE_US of machine time (now_us),
//    which changes no generation: a face shows it again on its own clock.
//  - take_speaker_events for a sound device (speaker_synth.h renders them),
//    or tone_log for the tones kept (config().tones_kept).
//  - keys_waiting, empty_key_polls and quiet_key_polls: whether the program
//    waits for input (a script's idle, a test's wait).
//
// Pacing: the machine paces the program itself. On the script clock every
// poll moves machine time by what it waits for; on the real clock a loop that
// only polls sleeps until input or its next event. A face never slows or
// hurries the program.
//
// Stop:
//  - request_stop: the program's next call into the machine, or the wait it
//    is in, ends it, and run_program returns 0. A face that must leave at
//    once (a window closed while the program is busy in pure computation)
//    gives it a moment and may end the process without it.
//  - The program's own end (pc::exit_program, or its entry returning) comes
//    back as run_program's status, or through the host's end_program.
//  - Afterwards the face clears its listeners and hook before what they
//    capture goes away.
#pragma once

#include "platform/machine.h"
