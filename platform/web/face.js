// The page's side of the emulated PC: the canvas, the keyboard, the mouse,
// the speaker and the program's waits. Bound into the program's .js before
// the runtime, so `Module` is the runtime's own object.
var Module = typeof Module != "undefined" ? Module : {};

(function () {
  "use strict";

  // ---- the program's waits ------------------------------------------------

  // A turn for the page with no delay: a message to ourselves runs after the
  // input, timers and drawing that are due (setTimeout(0) would wait 4 ms).
  var channel = new MessageChannel();
  var turnQueue = [];
  channel.port1.onmessage = function () {
    var r = turnQueue.shift();
    timerDepth = 0;
    if (r) r();
  };
  function inTurn(resolve) {
    turnQueue.push(resolve);
    channel.port2.postMessage(0);
  }
  Module.zorbYield = function () {
    lookAtMachine();
    return new Promise(inTurn);
  };

  // A rest ends at its time or at the next key or click, whichever is first.
  // At its time the program resumes in the timer's own task: a second task
  // for each rest would cost the page as much again. Browsers hold a timer
  // set in a chain of more than five timers' tasks to 4 ms at least, so a
  // shorter rest deep in such a chain starts from a message's turn instead.
  // The program has one rest at a time.
  var NESTED_TIMERS_HELD = 5;
  var HELD_MS = 4;
  var timerDepth = 0;  // the chain of timers' tasks that the program runs in
  var pendingWake = null;
  function wakeRest() {
    if (pendingWake) pendingWake();
  }
  // Timers count whole milliseconds and cut a fraction off: a rest rounds
  // up, or it would end before its moment and the program would rest again
  // for the remainder, turn after turn. A rest to a moment (the retrace)
  // needs no margin either: the display card reports an edge that a late
  // look missed.
  Module.zorbRest = function (ms, toTheMoment) {
    lookAtMachine();
    ms = Math.ceil(ms);
    if (ms <= 0) return Module.zorbYield();
    return new Promise(function (resolve) {
      var depth = timerDepth + 1;
      var timer = null;
      function start() {
        if (pendingWake === wake) timer = setTimeout(atTime, ms);
      }
      function atTime() {
        if (pendingWake !== wake) return;
        pendingWake = null;
        timerDepth = depth;
        resolve();
      }
      function wake() {
        if (pendingWake !== wake) return;
        pendingWake = null;
        clearTimeout(timer);
        inTurn(resolve);
      }
      pendingWake = wake;
      if (depth > NESTED_TIMERS_HELD && ms < HELD_MS) {
        depth = 1;
        inTurn(start);
      } else {
        start();
      }
    });
  };
  Module.zorbEnded = function (status) {
    ended = true;
    endedStatus = status;
    var note = document.getElementById("ended");
    if (note) note.hidden = false;
  };

  var ended = false;
  var endedStatus = null;
  var ready = false;

  // ---- picture ------------------------------------------------------------

  var screen, canvas, ctx, imageData;
  var needRedraw = true;
  var pointerShown = true;

  // The screen box in device pixels.
  function screenSize() {
    var rect = screen.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    return { rect: rect, dpr: dpr, w: Math.max(1, Math.round(rect.width * dpr)), h: Math.max(1, Math.round(rect.height * dpr)) };
  }

  // The canvas has one pixel for each device pixel of the screen box, and
  // the program draws into it as the window draws: each mode pixel enlarged
  // by whole factors, the result reduced linearly to the 4:3 view, black
  // bars around it. So the browser scales nothing: crisp pixels and even
  // rows at any size and pixel ratio.
  var placedRatio = 0;
  function placeCanvas() {
    var s = screenSize();
    placedRatio = s.dpr;
    if (s.w == canvas.width && s.h == canvas.height) return false;
    canvas.width = s.w;
    canvas.height = s.h;
    canvas.style.width = s.w / s.dpr + "px";
    canvas.style.height = s.h / s.dpr + "px";
    return true;
  }

  // Only what changed goes to the canvas: the program's pixels are read in
  // place, through an image over its memory.
  function draw() {
    var force = needRedraw ? 2 : blinkDue ? 1 : 0;
    // The box changes size only when the page says so (resize, the keys
    // shown or hidden, fullscreen), each of which asks for a redraw, or with
    // the pixel ratio (another monitor); a look at it otherwise would cost
    // the browser a layout at every draw.
    if ((needRedraw || (window.devicePixelRatio || 1) !== placedRatio) && placeCanvas()) force = 2;
    needRedraw = blinkDue = false;
    var w = canvas.width,
      h = canvas.height;
    var ptr = Module._web_present(w, h, force);
    if (!ptr) return;
    if (!imageData || imageData.data.buffer !== Module.HEAPU8.buffer || imageData.ptr !== ptr ||
        imageData.width != w || imageData.height != h) {
      imageData = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, ptr, w * h * 4), w, h);
      imageData.ptr = ptr;
    }
    ctx.putImageData(imageData, 0, 0, Module._web_changed(0), Module._web_changed(1), Module._web_changed(2),
      Module._web_changed(3));
  }

  // The page draws only when the picture may have changed: the program's
  // turns look at the machine's change count, and in text mode a timer wakes
  // for the cursor's blink. Nothing runs in between. A change after a quiet
  // moment goes to the canvas at once, in the task that saw it: an animation
  // frame would cost the browser a whole update of the page, several times
  // what the canvas's own frame costs (the canvas is desynchronized: its
  // pictures reach the display without one). Changes in quick succession
  // wait for the display's next frame, so the page draws no more often than
  // the display shows. A key's effect goes to the canvas at once, in the
  // turn in which the program has finished with it, not in a frame callback
  // up to a frame later: the canvas holds it for whatever frame the browser
  // composes next.
  var FRAME_MS = 16;
  var drawRequested = false;
  var lastDrawAt = -Infinity;
  var keyToShow = false;
  var shownGeneration = -1;
  var blinkDue = false;
  var blinkTimer = null;
  function requestDraw() {
    if (drawRequested) return;
    if (performance.now() - lastDrawAt >= FRAME_MS) {
      frame();
      return;
    }
    drawRequested = true;
    requestAnimationFrame(frame);
  }
  function frame() {
    drawRequested = false;
    if (!ready) return;
    drawNow();
  }
  function drawNow() {
    lastDrawAt = performance.now();
    shownGeneration = Module._web_video_generation();
    draw();
    scheduleBlink();
  }
  function scheduleBlink() {
    if (blinkTimer !== null || ended) return;
    var ms = Module._web_next_blink_ms();
    if (ms < 0) return;
    blinkTimer = setTimeout(function () {
      blinkTimer = null;
      blinkDue = true;
      requestDraw();
    }, ms + 1);
  }
  function lookAtMachine() {
    if (!ready || ended || !screen) return;
    if (keyToShow && Module._web_keys_taken()) {
      keyToShow = false;
      if (Module._web_video_generation() !== shownGeneration) drawNow();
    }
    if (needRedraw || Module._web_video_generation() !== shownGeneration) requestDraw();
    if (resting) wakeAudio();
    var show = !!Module._web_pointer_visible();
    if (show != pointerShown) {
      screen.style.cursor = show ? "default" : "none";
      pointerShown = show;
    }
  }

  // ---- sound --------------------------------------------------------------

  var audio = null;
  // The sound card: a worklet on the audio thread plays the blocks that the
  // program's speaker renders here, asking for the next block while it still
  // holds LOW samples (about 45 ms), so that a busy page seldom runs it dry.
  var AUDIO_BLOCK = 1024;
  var WORKLET =
    "var LOW = " + 2 * AUDIO_BLOCK + ", BLOCK = " + AUDIO_BLOCK + ";\n" +
    "// Blocks of samples come by the port; a 0 drops those held.\n" +
    "class ZorbSpeaker extends AudioWorkletProcessor {\n" +
    "  constructor() {\n" +
    "    super();\n" +
    "    this.blocks = []; this.at = 0; this.held = 0; this.asked = 0;\n" +
    "    this.port.onmessage = (e) => {\n" +
    "      if (e.data === 0) { this.blocks = []; this.at = 0; this.held = 0; return; }\n" +
    "      this.blocks.push(e.data); this.held += e.data.length; this.asked -= BLOCK;\n" +
    "    };\n" +
    "  }\n" +
    "  process(inputs, outputs) {\n" +
    "    const out = outputs[0][0];\n" +
    "    let i = 0;\n" +
    "    while (i < out.length && this.blocks.length) {\n" +
    "      const b = this.blocks[0], n = Math.min(out.length - i, b.length - this.at);\n" +
    "      out.set(b.subarray(this.at, this.at + n), i);\n" +
    "      i += n; this.at += n; this.held -= n;\n" +
    "      if (this.at == b.length) { this.blocks.shift(); this.at = 0; }\n" +
    "    }\n" +
    "    out.fill(0, i);\n" +
    "    if (this.held + this.asked < LOW) { this.asked += BLOCK; this.port.postMessage(BLOCK); }\n" +
    "    return true;\n" +
    "  }\n" +
    "}\n" +
    "registerProcessor('zorb-speaker', ZorbSpeaker);\n";

  // A silent speaker costs the audio thread as much as a sounding one: after
  // a second of silence the sound card rests, and the speaker's next change
  // wakes it. The speaker is heard a short delay after it changed
  // (SpeakerSynth::DELAY_US), longer than the card takes to wake.
  var silentSamples = 0;
  var resting = false;
  var audioStarted = false;
  function wakeAudio() {
    if (!resting || !Module._web_audio_changed()) return;
    resting = false;
    silentSamples = 0;
    // The silence it held when it stopped would only delay the tone.
    Module.zorbAudioNode.port.postMessage(0);
    audio.resume();
  }

  // Browsers let a page sound only from the user's key, click or tap: the
  // context is made (or resumed) inside one, never before.
  function startAudio() {
    if (audio) {
      if (audio.state == "suspended" && !resting) audio.resume();
      return;
    }
    if (!ready || (navigator.userActivation && !navigator.userActivation.isActive)) return;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx || !window.AudioWorkletNode) return;
    try {
      audio = new Ctx();
    } catch (e) {
      return;
    }
    Module._web_audio_start(audio.sampleRate);
    // From a blob, which also loads on a page opened from disk.
    var url = URL.createObjectURL(new Blob([WORKLET], { type: "text/javascript" }));
    audio.audioWorklet
      .addModule(url)
      .then(function () {
        var node = new AudioWorkletNode(audio, "zorb-speaker", { numberOfInputs: 0, outputChannelCount: [1] });
        node.port.onmessage = function (e) {
          var n = e.data;
          var block = new Float32Array(n);
          var ptr = Module._web_audio_render(n);
          if (ptr) block.set(Module.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + n));
          node.port.postMessage(block, [block.buffer]);
          silentSamples = Module._web_audio_sounding() ? 0 : silentSamples + n;
          if (silentSamples >= audio.sampleRate && audio.state == "running") {
            audio.suspend();
            resting = true;
          }
        };
        node.connect(audio.destination);
        Module.zorbAudioNode = node;
      })
      .catch(function (e) {
        console.warn("no sound: " + e);
      });
    audio.onstatechange = function () {
      if (audio.state == "running") audioStarted = true;
    };
    if (audio.state == "suspended") audio.resume();
    else audioStarted = true;
  }

  // ---- keyboard -----------------------------------------------------------

  function toggleFullscreen() {
    // The picture alone, or with the on-screen keys when they show.
    var box = document.documentElement.classList.contains("keys") ? document.getElementById("play") : screen;
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    var p = box.requestFullscreen ? box.requestFullscreen() : null;
    // In fullscreen the keyboard lock lets the game have ESC and the keys
    // the browser keeps for itself otherwise (Ctrl+T, Ctrl+W, Ctrl+N).
    if (p && p.then && navigator.keyboard && navigator.keyboard.lock) {
      p.then(function () {
        navigator.keyboard.lock().catch(function () {});
      }).catch(function () {});
    }
  }

  // Calls fn(key, code, modifiers) with the texts in the program's buffers.
  // (The runtime's ccall would hand back a promise while the program rests.)
  var encoder = new TextEncoder();
  function putText(which, text) {
    var ptr = Module._web_key_text(which);
    var bytes = encoder.encode(text);
    if (bytes.length > 63) bytes = new Uint8Array(0);
    Module.HEAPU8.set(bytes, ptr);
    Module.HEAPU8[ptr + bytes.length] = 0;
    return ptr;
  }
  function callKey(fn, key, code, mods) {
    return fn(putText(0, key), putText(1, code), mods);
  }

  function modifiers(e) {
    var alt_graph = e.getModifierState && e.getModifierState("AltGraph");
    return (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.shiftKey ? 4 : 0) | (e.metaKey ? 8 : 0) | (alt_graph ? 16 : 0);
  }

  function onKeyDown(e) {
    if (!ready) return;
    startAudio();
    if (ended) {
      location.reload();
      return;
    }
    if ((e.key == "Enter" || e.code == "NumpadEnter") && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.isComposing) return;
    if (giveKey(e.key || "", e.code || "", modifiers(e))) e.preventDefault();
  }

  // A key for the PC, from the keyboard or from the on-screen keys: true
  // when the PC took it.
  function giveKey(key, code, mods) {
    if (!callKey(Module._web_key, key, code, mods)) return false;
    keyToShow = true;
    wakeRest();
    return true;
  }

  // ---- the on-screen keys -----------------------------------------------------

  // Each button gives the key a keyboard would: its data-key as the
  // event's key, data-code as its code, data-mods as the modifier bits.
  function onScreenKey(e) {
    var b = e.currentTarget;
    e.preventDefault();
    if (!ready) return;
    startAudio();
    if (ended) {
      location.reload();
      return;
    }
    giveKey(b.dataset.key, b.dataset.code || b.dataset.key, Number(b.dataset.mods || 0));
    // The keyboard's keys go on to the game, not to the button.
    if (document.activeElement == b) screen.focus({ preventScroll: true });
  }

  function showKeys(on) {
    document.documentElement.classList.toggle("keys", on);
    var button = document.getElementById("keys-button");
    if (button) button.setAttribute("aria-pressed", on ? "true" : "false");
    needRedraw = true;
    requestDraw();
  }

  // The phone's own keyboard, for the letters the row has not got: what is
  // typed into a hidden field goes to the PC one character at a time. A
  // real keyboard's keys reach the PC before they type anything there.
  function setUpTyping() {
    var field = document.getElementById("typing");
    var button = document.getElementById("typing-button");
    if (!field || !button) return;
    // One character stays in the field, so that a backspace has something
    // to delete and is reported.
    var KEEP = "_";
    field.value = KEEP;
    button.addEventListener("click", function (e) {
      e.preventDefault();
      if (document.activeElement == field) {
        field.blur();
        screen.focus();
      } else {
        field.focus();
      }
    });
    field.addEventListener("input", function (e) {
      if (ready && !ended) {
        if (e.inputType == "deleteContentBackward") giveKey("Backspace", "Backspace", 0);
        else {
          var text = field.value.indexOf(KEEP) == 0 ? field.value.slice(KEEP.length) : field.value;
          for (var ch of text) giveKey(ch, "", 0);
        }
      }
      field.value = KEEP;
    });
  }

  // ---- mouse --------------------------------------------------------------

  var buttons = 0;
  // The pointer through the letterbox: positions on the black bars are
  // clamped to the picture's edge, as in the window.
  function sendMouse(e) {
    var s = screenSize();
    var px = Math.floor((e.clientX - s.rect.left) * s.dpr);
    var py = Math.floor((e.clientY - s.rect.top) * s.dpr);
    Module._web_mouse(px, py, s.w, s.h, buttons);
    wakeRest();
  }
  function buttonBit(e) {
    return e.button == 0 ? 1 : e.button == 2 ? 2 : 0;
  }
  function onMouseDown(e) {
    if (!ready) return;
    startAudio();
    if (ended) {
      location.reload();
      return;
    }
    buttons |= buttonBit(e);
    sendMouse(e);
    screen.focus();
    e.preventDefault();
  }
  function onMouseUp(e) {
    if (!ready) return;
    buttons &= ~buttonBit(e);
    sendMouse(e);
  }
  function onMouseMove(e) {
    if (!ready) return;
    sendMouse(e);
  }

  // ---- touch ----------------------------------------------------------------

  // A tap is a left click where the finger lifts; a press held for half a
  // second holds the right button until the finger lifts, so the menu opens,
  // follows the finger and chooses where it lifts. A tap's press and release
  // reach the PC together: the mouse driver keeps the press for the
  // program's next read of the buttons (a quarter second at most). Other
  // fingers are ignored.
  var LONG_PRESS_MS = 500;
  var finger = null;  // { id, point, timer, right }
  function touchOf(e) {
    if (!finger) return null;
    for (var i = 0; i < e.changedTouches.length; ++i)
      if (e.changedTouches[i].identifier === finger.id) return e.changedTouches[i];
    return null;
  }
  function onTouchStart(e) {
    e.preventDefault();  // no mouse events after it, no zoom, no scrolling
    if (!ready) return;
    startAudio();
    if (ended) {
      location.reload();
      return;
    }
    screen.focus();
    if (finger) return;
    var t = e.changedTouches[0];
    finger = { id: t.identifier, point: t, right: false };
    sendMouse(t);
    finger.timer = setTimeout(function () {
      if (!finger) return;
      finger.right = true;
      buttons |= 2;
      sendMouse(finger.point);
    }, LONG_PRESS_MS);
  }
  function onTouchMove(e) {
    e.preventDefault();
    var t = touchOf(e);
    if (!t || !ready) return;
    finger.point = t;
    sendMouse(t);
  }
  function onTouchEnd(e) {
    e.preventDefault();
    var t = touchOf(e);
    if (!t) return;
    var f = finger;
    finger = null;
    clearTimeout(f.timer);
    if (!ready) return;
    // Browsers let a touch start the sound when it ends.
    startAudio();
    if (f.right) {
      buttons &= ~2;
      sendMouse(t);
    } else if (e.type == "touchend") {
      buttons |= 1;
      sendMouse(t);
      buttons &= ~1;
      sendMouse(t);
    }
  }

  // ---- start ----------------------------------------------------------------

  function setUp() {
    screen = document.getElementById("screen");
    canvas = document.getElementById("canvas");
    ctx = canvas.getContext("2d", { alpha: false, desynchronized: true });
    window.addEventListener("keydown", onKeyDown, true);
    screen.addEventListener("mousedown", onMouseDown);
    window.addEventListener("mouseup", onMouseUp);
    screen.addEventListener("mousemove", onMouseMove);
    screen.addEventListener("contextmenu", function (e) {
      e.preventDefault();
    });
    var active = { passive: false };
    screen.addEventListener("touchstart", onTouchStart, active);
    screen.addEventListener("touchmove", onTouchMove, active);
    screen.addEventListener("touchend", onTouchEnd, active);
    screen.addEventListener("touchcancel", onTouchEnd, active);
    var keys = document.querySelectorAll("#keys button[data-key]");
    for (var i = 0; i < keys.length; ++i) keys[i].addEventListener("click", onScreenKey);
    // A double tap on a key is two keys, not a zoom; a press on a key
    // leaves the focus where it was (the game, or the device's keyboard).
    var row = document.getElementById("keys");
    if (row) {
      row.addEventListener("dblclick", function (e) {
        e.preventDefault();
      });
      row.addEventListener("mousedown", function (e) {
        e.preventDefault();
      });
    }
    setUpTyping();
    var keysButton = document.getElementById("keys-button");
    if (keysButton)
      keysButton.addEventListener("click", function () {
        showKeys(!document.documentElement.classList.contains("keys"));
        keysButton.blur();
        screen.focus();
      });
    // Touch screens show the keys from the start.
    var touchScreen = navigator.maxTouchPoints > 0 || (window.matchMedia && matchMedia("(any-pointer: coarse)").matches);
    if (touchScreen) showKeys(true);
    if (window.ResizeObserver)
      new ResizeObserver(function () {
        needRedraw = true;
        requestDraw();
      }).observe(screen);
    window.addEventListener("resize", function () {
      needRedraw = true;
      requestDraw();
    });
    document.addEventListener("fullscreenchange", function () {
      needRedraw = true;
      requestDraw();
    });
    ["fullscreen", "keys-fullscreen"].forEach(function (id) {
      var button = document.getElementById(id);
      if (button)
        button.addEventListener("click", function () {
          startAudio();
          toggleFullscreen();
          button.blur();
          screen.focus();
        });
    });
    screen.focus();
  }

  Module.onRuntimeInitialized = function () {
    ready = true;
    requestDraw();
  };
  // The browser would not run the program: say so in words.
  Module.onAbort = function (what) {
    if (ready) return;
    if (window.zorbRefused) window.zorbRefused("The program could not start in this browser: " + what);
  };
  Module.print = function (text) {
    console.log(text);
  };
  Module.printErr = function (text) {
    console.warn(text);
  };
  if (document.readyState == "loading") document.addEventListener("DOMContentLoaded", setUp);
  else setUp();

  // ---- for the browser test -------------------------------------------------

  // The emulated picture (colour indices and the 16 colours), the waiting
  // state, and what the speaker did.
  function base64(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x8000)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    return btoa(parts.join(""));
  }
  window.zorbTest = {
    ready: function () {
      return ready;
    },
    ended: function () {
      return ended ? endedStatus : null;
    },
    frame: function () {
      var ptr = Module._web_test_frame();
      var w = Module._web_test_frame_width(),
        h = Module._web_test_frame_height();
      var rgbPtr = Module._web_test_frame_rgb() >> 2;
      return {
        width: w,
        height: h,
        pixels: base64(Module.HEAPU8.subarray(ptr, ptr + w * h)),
        rgb: Array.from(Module.HEAPU32.subarray(rgbPtr, rgbPtr + 16)),
      };
    },
    waiting: function () {
      return !!Module._web_test_waiting();
    },
    tones: function () {
      return Module._web_test_tones();
    },
    toneLog: function () {
      var n = Module._web_test_tones();
      var p = Module._web_test_tone_data() >> 3;
      var out = [];
      for (var i = 0; i < n; ++i) out.push(Array.from(Module.HEAPF64.subarray(p + 3 * i, p + 3 * i + 3)));
      return out;
    },
    soundingBlocks: function () {
      return Module._web_test_sounding_chunks();
    },
    mapKey: function (key, code, modifiers) {
      return callKey(Module._web_test_map_key, key, code, modifiers);
    },
    audioState: function () {
      return audio ? audio.state : "none";
    },
    // The sound has run (it rests while the speaker is silent).
    audioStarted: function () {
      return audioStarted;
    },
  };
})();
