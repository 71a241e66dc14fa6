// The program's side of the page: what the web host calls (Module.poltraxPage) and what the
// page calls (Module.poltraxProgram). Runs where the module's memory lives: on the page's own
// thread in the threaded build, where Module.poltraxUi is the page itself, and in the worker of
// the one-thread build, where everything goes to the page as messages.

function poltraxTakeBytes(ptr, length) {
  var bytes = HEAPU8.slice(ptr, ptr + length);
  _free(ptr);
  return bytes;
}

function poltraxTakeText(ptr) {
  var text = UTF8ToString(ptr);
  _free(ptr);
  return text;
}

function poltraxToUi(name, args, transfer) {
  if (Module.poltraxUi) Module.poltraxUi[name].apply(Module.poltraxUi, args);
  else postMessage({ poltrax: name, args: args }, transfer || []);
}

Module.poltraxPage = {
  initialWidth: function () { return Module.poltraxSize[0]; },
  initialHeight: function () { return Module.poltraxSize[1]; },
  // The browser's languages, most wanted first, as "uk-UA,uk,en" in memory the caller frees.
  languages: function () {
    var text = (Module.poltraxLanguages || []).join(',');
    var length = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(length);
    stringToUTF8(text, ptr, length);
    return ptr;
  },
  window: function (caption, menu, texts) {
    poltraxToUi('window', [poltraxTakeText(caption), JSON.parse(poltraxTakeText(menu)),
                           JSON.parse(poltraxTakeText(texts))]);
  },
  closed: function () { poltraxToUi('closed', []); },
  menuItem: function (command, text, enabled) {
    poltraxToUi('menuItem', [command, text ? poltraxTakeText(text) : null, enabled]);
  },
  present: function (ptr, x, y, w, h, width, height) {
    var pixels = poltraxTakeBytes(ptr, w * h * 4);
    poltraxToUi('present', [pixels, x, y, w, h, width, height], [pixels.buffer]);
  },
  systemCursor: function (wait) { poltraxToUi('systemCursor', [wait]); },
  cursor: function (id, ptr, hotX, hotY) {
    var pixels = ptr ? poltraxTakeBytes(ptr, 32 * 32 * 4) : null;
    poltraxToUi('cursor', [id, pixels, hotX, hotY], pixels ? [pixels.buffer] : []);
  },
  clipboard: function (ptr, width, height) {
    var pixels = poltraxTakeBytes(ptr, width * height * 4);
    poltraxToUi('clipboard', [pixels, width, height], [pixels.buffer]);
  },
  messageBox: function (text, caption, style) {
    poltraxToUi('messageBox', [poltraxTakeText(text), poltraxTakeText(caption), style]);
  },
  fileDialog: function (request) {
    poltraxToUi('fileDialog', [JSON.parse(poltraxTakeText(request))]);
  },
  download: function (name, ptr, length) {
    var bytes = poltraxTakeBytes(ptr, length);
    poltraxToUi('download', [poltraxTakeText(name), bytes], [bytes.buffer]);
  },
  idle: function (taken) { poltraxToUi('idle', [taken]); },
  statusLine: function (line) { poltraxToUi('statusLine', [JSON.parse(poltraxTakeText(line))]); },
  mark: function (shown, x, y, left, top, right, bottom, arm) {
    poltraxToUi('mark', [shown, x, y, left, top, right, bottom, arm]);
  },
  form: function (request) { poltraxToUi('form', [JSON.parse(poltraxTakeText(request))]); },
};

function poltraxWithText(text, call) {
  var length = lengthBytesUTF8(text) + 1;
  var ptr = _malloc(length);
  stringToUTF8(text, ptr, length);
  try { call(ptr); } finally { _free(ptr); }
}

Module.poltraxProgram = {
  pointer: function (kind, button, x, y, keys) { _poltrax_pointer(kind, button, x, y, keys); },
  wheel: function (notches, horizontal) { _poltrax_wheel(notches, horizontal); },
  command: function (command) { _poltrax_command(command); },
  close: function () { _poltrax_close(); },
  resize: function (width, height) { _poltrax_resize(width, height); },
  answer: function (button) { _poltrax_answer(button); },
  formChange: function (choice, fields) {
    poltraxWithText(fields.join('\x1f'), function (ptr) { _poltrax_form_change(choice, ptr); });
  },
  formAnswer: function (ok, choice, fields) {
    poltraxWithText(fields.join('\x1f'), function (ptr) { _poltrax_form_answer(ok, choice, ptr); });
  },
  // A file chosen to be loaded is written into the program's folder under its plain name
  // first; a name for a save is only passed on.
  fileAnswer: function (chosen, filterIndex, name, bytes) {
    name = String(name || '').split('/').pop();
    if (chosen && bytes) {
      var path = UTF8ToString(_poltrax_load_folder()) + '/' + name;
      try {
        FS.writeFile(path, bytes);
      } catch (e) {
        chosen = 0;
      }
    }
    poltraxWithText(name, function (ptr) { _poltrax_file_answer(chosen ? 1 : 0, filterIndex, ptr); });
  },
};
