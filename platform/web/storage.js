// The game's data folder in the browser: /data on IndexedDB (IDBFS). It is
// loaded before main() runs, and written back after every change to a file
// in it: a settings commit, the advertising id. Writes are noted as they
// happen and saved once the current frame's work is done, so that a commit's
// files are saved whole; one save runs at a time and a change during a save
// starts another. When the tab goes to the background or away the data is
// saved again. Module.storageIdle() is true when nothing is waiting to be saved.
(function () {
  var DATA = "/data";
  var dirty = false;
  var saving = false;

  function save() {
    if (saving || !dirty) return;
    dirty = false;
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) {
        console.error("drawguard: cannot save the data folder: " + err);
        dirty = true;
        setTimeout(save, 1000);
        return;
      }
      save();
    });
  }

  function changed(path) {
    if (typeof path !== "string") path = path && path.node ? FS.getPath(path.node) : path ? FS.getPath(path) : "";
    if (path !== DATA && path.indexOf(DATA + "/") !== 0) return;
    if (dirty) return;
    dirty = true;
    Promise.resolve().then(save);  // after the frame that wrote
  }

  Module.storageIdle = function () { return !dirty && !saving; };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("drawguard-data");
    FS.syncfs(true, function (err) {
      if (err) console.error("drawguard: cannot load the data folder: " + err);
      // Every change to a file goes through one of these (the C library's
      // write, unlink, rename, truncate and mkdir calls all do).
      ["write", "unlink", "rename", "truncate", "mkdir", "rmdir"].forEach(function (name) {
        var original = FS[name];
        FS[name] = function (target, other) {
          var result = original.apply(this, arguments);
          changed(target && target.path ? target.path : target);
          if (name === "rename") changed(other);
          return result;
        };
      });
      removeRunDependency("drawguard-data");
    });
  });

  function flush() { dirty = true; save(); }
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") flush();
  });
  window.addEventListener("pagehide", flush);
})();
