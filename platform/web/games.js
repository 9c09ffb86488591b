// The page's games: the program's current game kept in the browser's local
// storage after every change, "Resume" for a kept game that is unfinished
// (offered at once after a reload), "Save" (a download of the .pdn) and
// "Open" (a file picker, or a .pdn dropped on the page). A game to start
// with is handed to the program at the next load of the page, which starts
// the program afresh.
var Module = typeof Module != "undefined" ? Module : {};

(function () {
  "use strict";

  var KEPT = "zorbelmantiko/last-game.pdn";
  var BAD = KEPT + ".bad";
  // Session storage: what the next load starts with, "kept" or a file's bytes.
  var START = "zorbelmantiko/start-with";

  function storage(kind) {
    try {
      return window[kind];
    } catch (e) {
      return null;
    }
  }
  var local = storage("localStorage"),
    session = storage("sessionStorage");
  function get(store, key) {
    try {
      return store ? store.getItem(key) : null;
    } catch (e) {
      return null;
    }
  }
  function put(store, key, value) {
    try {
      if (!store) return false;
      store.setItem(key, value);
      return true;
    } catch (e) {
      return false;
    }
  }
  function drop(store, key) {
    try {
      if (store) store.removeItem(key);
    } catch (e) {}
  }
  // A kept game that names no result of its end.
  function unfinished(text) {
    return !!text && !/\[Result "(1-0|0-1|1\/2-1\/2)"\]/.test(text);
  }
  // Bytes kept as a string of one character a byte.
  function bytesOf(text) {
    var out = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i) & 255;
    return out;
  }
  function say(line) {
    console.warn("zorbelmantiko: " + line);
    var note = document.getElementById("game-note");
    if (!note) return;
    note.textContent = line;
    note.hidden = false;
  }

  var asked = get(session, START);
  drop(session, START);
  var fromKept = asked === "kept";
  var start = fromKept ? get(local, KEPT) : asked;
  Module.zorbStartBytes = start ? bytesOf(start) : null;

  var current = null; // the program's game, as it handed it over last
  var keepFailed = false;

  function showButtons() {
    var kept = get(local, KEPT);
    var resume = document.getElementById("resume");
    if (resume) resume.hidden = current !== null || fromKept || !unfinished(kept);
    var offer = document.getElementById("offer");
    if (offer) offer.hidden = resume ? resume.hidden : true;
    var save = document.getElementById("save");
    if (save) save.hidden = current === null;
  }

  Module.zorbKeep = function (text) {
    current = text;
    if (!put(local, KEPT, text) && !keepFailed) {
      keepFailed = true;
      say("could not keep the game: the browser's storage refused it");
    }
    showButtons();
  };
  // The program could not read the game it was to start with.
  Module.zorbRefusedGame = function (why) {
    if (fromKept) {
      put(local, BAD, start || "");
      drop(local, KEPT);
      say(KEPT + ": " + why + "; moved to " + BAD);
    } else {
      say("the file opened: " + why);
    }
    showButtons();
  };

  function startWith(value) {
    if (!put(session, START, value)) {
      say("the browser's storage cannot take that game");
      return;
    }
    location.reload();
  }

  function open(file) {
    if (!file) return;
    var reader = new FileReader();
    reader.onload = function () {
      var bytes = new Uint8Array(reader.result);
      var parts = [];
      for (var i = 0; i < bytes.length; i += 0x8000)
        parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
      startWith(parts.join(""));
    };
    reader.onerror = function () {
      say("cannot read " + file.name);
    };
    reader.readAsArrayBuffer(file);
  }

  function fileName() {
    var d = new Date();
    var two = function (n) {
      return (n < 10 ? "0" : "") + n;
    };
    return "zorbelmantiko-" + d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()) + "-" +
      two(d.getHours()) + "-" + two(d.getMinutes()) + "-" + two(d.getSeconds()) + ".pdn";
  }

  function save() {
    if (current === null) return;
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([current], { type: "application/x-pdn" }));
    link.download = fileName();
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 1000);
  }

  function backToGame(button) {
    button.blur();
    var screen = document.getElementById("screen");
    if (screen) screen.focus();
  }

  function setUp() {
    var resume = document.getElementById("resume");
    if (resume)
      resume.addEventListener("click", function () {
        startWith("kept");
      });
    var saveButton = document.getElementById("save");
    if (saveButton)
      saveButton.addEventListener("click", function () {
        save();
        backToGame(saveButton);
      });
    var picker = document.getElementById("open-file");
    var openButton = document.getElementById("open");
    if (openButton && picker) {
      openButton.addEventListener("click", function () {
        picker.click();
        backToGame(openButton);
      });
      picker.addEventListener("change", function () {
        open(picker.files && picker.files[0]);
      });
    }
    document.addEventListener("dragover", function (e) {
      if (e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types || [], "Files") >= 0) e.preventDefault();
    });
    document.addEventListener("drop", function (e) {
      var files = e.dataTransfer && e.dataTransfer.files;
      if (!files || !files.length) return;
      e.preventDefault();
      open(files[0]);
    });
    showButtons();
  }
  if (document.readyState == "loading") document.addEventListener("DOMContentLoaded", setUp);
  else setUp();

  window.zorbGames = {
    current: function () {
      return current;
    },
    kept: function () {
      return get(local, KEPT);
    },
  };
})();
