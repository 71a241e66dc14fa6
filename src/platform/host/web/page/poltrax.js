// The page's part of Poltrax: it shows what the program sends and sends what the user does.
// The program itself runs elsewhere: on a thread of its own where the page is cross-origin
// isolated (the threaded build, mt/), else in a worker (the one-thread build, st/).
(function () {
  'use strict';
  var root = document.documentElement;
  var canvas = document.getElementById('client');
  var context = canvas.getContext('2d');
  var view = document.getElementById('view');
  var statusLine = document.getElementById('status');
  var menubar = document.getElementById('menubar');
  var boxDialog = document.getElementById('message-box');
  var fileDialog = document.getElementById('file-dialog');
  var formDialog = document.getElementById('form-dialog');
  var markCanvas = document.getElementById('mark');
  var statusBar = document.getElementById('status-line');
  var started = performance.now();

  var query = new URLSearchParams(location.search);
  var threaded = self.crossOriginIsolated === true && typeof SharedArrayBuffer === 'function' &&
    query.get('build') !== 'st';

  // What the tests and the curious can read: the build, and when the page became ready.
  var poltrax = self.poltrax = { build: threaded ? 'mt' : 'st', times: {}, downloads: [] };

  // The page's own words, which the program sends in its language with its window.
  var texts = { yes: '&Tak', no: '&Nie', ok: 'OK', cancel: 'Anuluj', open: 'Otw\u00f3rz',
                saveAs: 'Zapisz jako', fileName: 'Nazwa pliku:', fileType: 'Typ pliku:',
                ended: 'Program zako\u0144czy\u0142 prac\u0119.', close: 'Zamknij' };
  function plain(text) { return String(text).replace(/&(.)/g, '$1'); }

  var program = null;   // the program's calls, once its window exists
  var running = false;
  var sent = 0;         // inputs sent; the program counts those it has taken

  function send(call) {
    if (!program || !running) return;
    var args = Array.prototype.slice.call(arguments, 1);
    sent += 1;
    root.dataset.poltrax = 'busy';
    program(call, args);
  }

  function clientSize() {
    return [Math.max(1, Math.floor(view.clientWidth)), Math.max(1, Math.floor(view.clientHeight))];
  }

  // ------------------------------------------------------------------------------------------
  // Pixels

  var backing = null;   // the client area as last presented

  function present(pixels, x, y, w, h, width, height) {
    if (!backing || backing.width !== width || backing.height !== height) {
      var fresh = new ImageData(width, height);
      fresh.data.fill(255);
      if (backing) {
        for (var row = 0; row < Math.min(height, backing.height); row++) {
          var n = Math.min(width, backing.width) * 4;
          fresh.data.set(backing.data.subarray(row * backing.width * 4, row * backing.width * 4 + n),
                         row * width * 4);
        }
      }
      backing = fresh;
      canvas.width = width;
      canvas.height = height;
      markCanvas.width = width;
      markCanvas.height = height;
      drawMark();
      context.putImageData(backing, 0, 0);
    }
    for (var r = 0; r < h; r++)
      backing.data.set(pixels.subarray(r * w * 4, (r + 1) * w * 4), ((y + r) * width + x) * 4);
    context.putImageData(backing, 0, 0, x, y, w, h);
    poltrax.presents = (poltrax.presents || 0) + 1;
    if (poltrax.times.firstPicture === undefined) {
      poltrax.times.firstPicture = performance.now() - started;
      statusLine.hidden = true;
    }
  }

  var cursors = {};
  function setCursor(id, pixels, hotX, hotY) {
    if (pixels) {
      var picture = document.createElement('canvas');
      picture.width = 32;
      picture.height = 32;
      picture.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer), 32, 32), 0, 0);
      cursors[id] = 'url(' + picture.toDataURL() + ') ' + hotX + ' ' + hotY + ', crosshair';
    }
    canvas.style.cursor = cursors[id] || 'default';
  }

  function copyPicture(pixels, width, height) {
    var picture = document.createElement('canvas');
    picture.width = width;
    picture.height = height;
    picture.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer), width, height), 0, 0);
    picture.toBlob(function (blob) {
      if (!blob || !navigator.clipboard || typeof ClipboardItem !== 'function') return;
      navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]).then(function () {
        poltrax.copied = { width: width, height: height };
      }, function (error) {
        console.warn('poltrax: the browser refused the clipboard: ' + error);
      });
    }, 'image/png');
  }

  function download(name, bytes) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    poltrax.downloads.push({ name: name, size: bytes.length });
  }

  // ------------------------------------------------------------------------------------------
  // Beside the client area: the status line, the mark, the form dialog

  function colour(value) {
    return 'rgb(' + (value & 255) + ',' + ((value >> 8) & 255) + ',' + ((value >> 16) & 255) + ')';
  }
  function showStatusLine(line) {
    statusBar.querySelector('.parts').textContent = line.parts.join('  |  ');
    var scale = statusBar.querySelector('.scale');
    scale.hidden = !line.bar;
    if (!line.bar) return;
    scale.querySelector('.label').textContent = line.label;
    scale.querySelector('.low').textContent = line.low;
    scale.querySelector('.high').textContent = line.high;
    scale.querySelector('.bar').style.background =
      'linear-gradient(to right, ' + colour(line.lowColour) + ', ' + colour(line.highColour) + ')';
  }

  // A diagonal cross over the picture, never part of it: a canvas of its own above the client.
  var markState = null;
  function drawMark() {
    var c = markCanvas.getContext('2d');
    c.clearRect(0, 0, markCanvas.width, markCanvas.height);
    var m = markState;
    if (!m || !m.shown) return;
    c.save();
    c.beginPath();
    c.rect(m.left, m.top, m.right - m.left, m.bottom - m.top);
    c.clip();
    var strokes = function () {
      c.beginPath();
      c.moveTo(m.x - m.arm + 0.5, m.y - m.arm + 0.5);
      c.lineTo(m.x + m.arm + 0.5, m.y + m.arm + 0.5);
      c.moveTo(m.x - m.arm + 0.5, m.y + m.arm + 0.5);
      c.lineTo(m.x + m.arm + 0.5, m.y - m.arm + 0.5);
    };
    c.lineCap = 'square';
    strokes();
    c.strokeStyle = '#000';
    c.lineWidth = 3;
    c.stroke();
    strokes();
    c.strokeStyle = 'rgb(255,140,0)';
    c.lineWidth = 1;
    c.stroke();
    c.restore();
  }

  // The form: its fields are the program's until the user types, and are rewritten only when
  // the program answers a change of the choice.
  var formShownChoice = -1;
  function formFields() {
    return Array.prototype.map.call(formDialog.querySelectorAll('.fields input'), function (i) { return i.value; });
  }
  function formChoice() {
    var picked = formDialog.querySelector('.choices input:checked');
    return picked ? Number(picked.value) : 0;
  }
  function showForm(request) {
    var first = !formDialog.open;
    if (first) {
      closeMenu();
      formDialog.querySelector('.caption').textContent = request.caption;
      var fields = formDialog.querySelector('.fields');
      fields.textContent = '';
      request.fields.forEach(function (f) {
        var label = document.createElement('label');
        label.appendChild(document.createTextNode(f[0]));
        var input = document.createElement('input');
        input.type = 'text';
        input.autocomplete = 'off';
        input.addEventListener('input', function () { send('formChange', formChoice(), formFields()); });
        label.appendChild(input);
        fields.appendChild(label);
      });
      var choices = formDialog.querySelector('.choices');
      choices.hidden = request.choices.length === 0;
      choices.querySelectorAll('label').forEach(function (l) { l.remove(); });
      choices.querySelector('legend').textContent = request.choiceLabel;
      request.choices.forEach(function (text, i) {
        var label = document.createElement('label');
        var radio = document.createElement('input');
        radio.type = 'radio';
        radio.name = 'choice';
        radio.value = String(i);
        radio.addEventListener('change', function () { send('formChange', i, formFields()); });
        label.appendChild(radio);
        label.appendChild(document.createTextNode(' ' + text));
        choices.appendChild(label);
      });
      formDialog.querySelector('button.ok').textContent = plain(texts.ok);
      formDialog.querySelector('button.cancel').textContent = plain(texts.cancel);
    }
    if (first || request.choice !== formShownChoice) {
      var inputs = formDialog.querySelectorAll('.fields input');
      request.fields.forEach(function (f, i) { inputs[i].value = f[1]; });
      var radio = formDialog.querySelector('.choices input[value="' + request.choice + '"]');
      if (radio) radio.checked = true;
      formShownChoice = request.choice;
    }
    formDialog.querySelector('.problems').textContent = request.problems.join('\n');
    formDialog.querySelector('button.ok').disabled = request.problems.length > 0;
    if (first) {
      formDialog.returnValue = '';
      formDialog.showModal();
      var input = formDialog.querySelector('.fields input');
      if (input) { input.focus(); input.select(); }
    }
  }
  formDialog.addEventListener('close', function () {
    formShownChoice = -1;
    send('formAnswer', formDialog.returnValue === 'ok' ? 1 : 0, formChoice(), formFields());
  });

  // ------------------------------------------------------------------------------------------
  // The menu bar, from the program's own menu

  function labelled(element, text) {
    // "&" marks the access letter, "&&" is an ampersand.
    var parts = String(text).split('\t')[0];
    var letter = null;
    for (var i = 0; i < parts.length; i++) {
      var c = parts[i];
      if (c === '&' && i + 1 < parts.length) {
        i += 1;
        if (parts[i] !== '&' && letter === null) {
          letter = parts[i].toLowerCase();
          var u = document.createElement('u');
          u.textContent = parts[i];
          element.appendChild(u);
          continue;
        }
        c = parts[i];
      }
      element.appendChild(document.createTextNode(c));
    }
    return letter;
  }

  var openTitle = null;
  function closeMenu() {
    if (openTitle) openTitle.classList.remove('open');
    openTitle = null;
  }
  function openMenu(title) {
    closeMenu();
    title.classList.add('open');
    openTitle = title;
  }

  // "Ctrl+O" and the like: the modifiers and the key.
  var shortcuts = [];
  function parseShortcut(text) {
    var parts = text.split('+');
    var key = parts.pop().toLowerCase();
    var mods = parts.map(function (p) { return p.toLowerCase(); });
    return { key: key, ctrl: mods.indexOf('ctrl') >= 0, alt: mods.indexOf('alt') >= 0,
             shift: mods.indexOf('shift') >= 0 };
  }

  function makeMenu(menu) {
    menubar.textContent = '';
    shortcuts = [];
    menu.forEach(function (popup) {
      var title = document.createElement('div');
      title.className = 'title';
      title.setAttribute('role', 'menuitem');
      title.dataset.letter = labelled(title, popup.text) || '';
      var list = document.createElement('ul');
      list.setAttribute('role', 'menu');
      popup.items.forEach(function (item) {
        var entry = document.createElement('li');
        if (item.command === 0 && !item.text) {
          entry.className = 'separator';
        } else {
          entry.setAttribute('role', 'menuitem');
          entry.dataset.command = String(item.command);
          var label = document.createElement('span');
          label.className = 'label';
          entry.dataset.letter = labelled(label, item.text) || '';
          entry.appendChild(label);
          if (item.enabled === false) entry.classList.add('disabled');
          var keys = String(item.shortcuts || '').split(';').map(function (k) { return k.trim(); }).filter(Boolean);
          if (keys.length) {
            var shown = document.createElement('span');
            shown.className = 'shortcut';
            shown.textContent = keys[0];
            entry.appendChild(shown);
            keys.forEach(function (k) { shortcuts.push({ keys: parseShortcut(k), command: item.command }); });
          }
        }
        list.appendChild(entry);
      });
      title.appendChild(list);
      menubar.appendChild(title);
    });
  }

  menubar.addEventListener('click', function (event) {
    var entry = event.target.closest('[data-command]');
    if (entry) {
      if (entry.classList.contains('disabled')) return;  // greyed: nothing to choose
      closeMenu();
      send('command', Number(entry.dataset.command));
      return;
    }
    var title = event.target.closest('.title');
    if (!title) return;
    if (title === openTitle) closeMenu(); else openMenu(title);
  });
  menubar.addEventListener('mouseover', function (event) {
    var title = event.target.closest('.title');
    if (openTitle && title && title !== openTitle) openMenu(title);
  });
  document.addEventListener('pointerdown', function (event) {
    if (openTitle && !menubar.contains(event.target)) closeMenu();
  }, true);
  document.addEventListener('keydown', function (event) {
    if (boxDialog.open || fileDialog.open || formDialog.open) return;
    var letter = event.key && event.key.length === 1 ? event.key.toLowerCase() : null;
    if (event.key === 'Escape') { closeMenu(); return; }
    var pressed = String(event.key || '').toLowerCase();
    for (var i = 0; i < shortcuts.length; i++) {
      var k = shortcuts[i].keys;
      if (k.key === pressed && k.ctrl === (event.ctrlKey || event.metaKey) && k.alt === event.altKey &&
          k.shift === event.shiftKey) {
        event.preventDefault();
        var item = menubar.querySelector('li[data-command="' + shortcuts[i].command + '"]');
        if (item && item.classList.contains('disabled')) return;
        closeMenu();
        send('command', shortcuts[i].command);
        return;
      }
    }
    if (event.altKey && letter) {
      var title = menubar.querySelector('.title[data-letter="' + CSS.escape(letter) + '"]');
      if (title) { openMenu(title); event.preventDefault(); }
      return;
    }
    if (openTitle && letter) {
      var entry = openTitle.querySelector('li[data-letter="' + CSS.escape(letter) + '"]');
      if (entry && !entry.classList.contains('disabled')) {
        closeMenu();
        send('command', Number(entry.dataset.command));
        event.preventDefault();
      }
    }
  });

  // ------------------------------------------------------------------------------------------
  // Boxes and dialogs

  var boxAnswer = null;
  function messageBox(text, caption, style) {
    closeMenu();
    boxDialog.querySelector('.caption').textContent = caption;
    boxDialog.querySelector('.text').textContent = text;
    var buttons = boxDialog.querySelector('.buttons');
    buttons.textContent = '';
    // The same buttons and answers as the desktop's boxes: Yes 6, No 7, OK 1, Cancel 2.
    var kinds = { 4: [[texts.yes, 6], [texts.no, 7]], 1: [[texts.ok, 1], [texts.cancel, 2]] }[style & 0x0f] ||
      [[texts.ok, 1]];
    kinds.forEach(function (kind) {
      var button = document.createElement('button');
      button.value = String(kind[1]);
      labelled(button, kind[0]);
      buttons.appendChild(button);
    });
    boxAnswer = kinds[kinds.length - 1][1];  // what Escape answers
    boxDialog.returnValue = '';
    boxDialog.showModal();
    buttons.firstChild.focus();
  }
  boxDialog.addEventListener('close', function () {
    var answer = Number(boxDialog.returnValue) || boxAnswer;
    send('answer', answer);
  });

  var fileRequest = null;
  function patterns(filter) {
    return String(filter[1]).split(';').map(function (p) { return p.trim(); }).filter(Boolean);
  }
  function chooseFile(request) {
    closeMenu();
    fileRequest = request;
    var form = fileDialog.querySelector('form');
    form.reset();
    fileDialog.querySelector('.caption').textContent = request.save ? texts.saveAs : texts.open;
    fileDialog.querySelector('.load').hidden = request.save;
    fileDialog.querySelector('.save').hidden = !request.save;
    var select = form.elements.type;
    select.textContent = '';
    request.filters.forEach(function (filter, i) {
      var option = document.createElement('option');
      option.value = String(i + 1);
      option.textContent = filter[0];
      select.appendChild(option);
    });
    select.value = String(request.filterIndex >= 1 && request.filterIndex <= request.filters.length ? request.filterIndex : 1);
    fileDialog.querySelector('.types').hidden = request.filters.length < 2;
    var input = form.elements.file;
    var accept = [];
    request.filters.forEach(function (filter) {
      patterns(filter).forEach(function (p) {
        if (/^\*\.[^*?]+$/.test(p)) accept.push(p.slice(1));
      });
    });
    // A filter of every file accepts anything.
    var any = request.filters.some(function (f) { return patterns(f).indexOf('*.*') >= 0 || patterns(f).indexOf('*') >= 0; });
    input.accept = any ? '' : accept.join(',');
    form.elements.name.value = request.name || '';
    fileDialog.returnValue = '';
    fileDialog.showModal();
    if (request.save) {
      form.elements.name.focus();
      form.elements.name.select();
    } else {
      // Straight to the browser's own picker where it allows that.
      try { input.showPicker(); } catch (e) { /* the dialog's own field is there */ }
    }
  }
  fileDialog.querySelector('input[type=file]').addEventListener('change', function () {
    if (this.files && this.files.length) fileDialog.close('ok');
  });
  fileDialog.addEventListener('close', function () {
    var request = fileRequest;
    fileRequest = null;
    if (!request) return;
    var form = fileDialog.querySelector('form');
    var index = Number(form.elements.type.value) || 1;
    if (fileDialog.returnValue !== 'ok') { send('fileAnswer', 0, index, '', null); return; }
    if (request.save) {
      var name = form.elements.name.value.trim().split(/[\\/]/).pop();
      if (!name) { send('fileAnswer', 0, index, '', null); return; }
      if (request.extension && name.indexOf('.') < 0) name += '.' + request.extension;
      send('fileAnswer', 1, index, name, null);
      return;
    }
    var file = form.elements.file.files && form.elements.file.files[0];
    if (!file) { send('fileAnswer', 0, index, '', null); return; }
    var waiting = true;
    file.arrayBuffer().then(function (buffer) {
      waiting = false;
      send('fileAnswer', 1, index, file.name, new Uint8Array(buffer));
    }, function () {
      if (waiting) send('fileAnswer', 0, index, '', null);
    });
  });

  // ------------------------------------------------------------------------------------------
  // Pointer, wheel, size, close

  var kDown = 0, kUp = 1, kMove = 2;
  var kHoldMs = 500;      // a touch held this long without moving is the right button
  var kSlop = 8;          // pixels a touch may move and still be a hold or a tap

  // The keys and the buttons held, for the program's mouse messages.
  function keysOf(event, held) {
    var buttons = held === undefined ? event.buttons : held;
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | ((buttons & 1) ? 4 : 0) |
      ((buttons & 2) ? 8 : 0);
  }

  function point(event) {
    var r = canvas.getBoundingClientRect();
    return [Math.floor(event.clientX - r.left), Math.floor(event.clientY - r.top)];
  }

  var touch = null;       // the touch in progress: {id, start, button (null while undecided), timer}
  canvas.addEventListener('pointerdown', function (event) {
    event.preventDefault();
    var at = point(event);
    canvas.setPointerCapture(event.pointerId);
    if (event.pointerType === 'touch') {
      if (touch) return;  // one finger is the pointer
      touch = { id: event.pointerId, start: at, button: null, timer: 0 };
      touch.timer = setTimeout(function () {
        if (touch && touch.button === null) {
          touch.button = 2;
          send('pointer', kDown, 2, touch.start[0], touch.start[1], 8);
        }
      }, kHoldMs);
      return;
    }
    if (event.button !== 0 && event.button !== 2) return;
    send('pointer', kDown, event.button, at[0], at[1], keysOf(event));
  });
  canvas.addEventListener('pointermove', function (event) {
    var at = point(event);
    if (touch && event.pointerId === touch.id) {
      if (touch.button === null) {
        if (Math.abs(at[0] - touch.start[0]) <= kSlop && Math.abs(at[1] - touch.start[1]) <= kSlop) return;
        // Moved before it was held: a press of the left button that drags.
        clearTimeout(touch.timer);
        touch.button = 0;
        send('pointer', kDown, 0, touch.start[0], touch.start[1], 4);
      }
      send('pointer', kMove, touch.button, at[0], at[1], touch.button === 2 ? 8 : 4);
      return;
    }
    if (event.pointerType === 'touch') return;
    send('pointer', kMove, 0, at[0], at[1], keysOf(event));
  });
  function pointerEnd(event) {
    var at = point(event);
    if (touch && event.pointerId === touch.id) {
      clearTimeout(touch.timer);
      var button = touch.button;
      if (button === null) {
        // A tap: a click of the left button where the finger went down.
        button = 0;
        send('pointer', kDown, 0, touch.start[0], touch.start[1], 4);
        at = touch.start;
      }
      touch = null;
      send('pointer', kUp, button, at[0], at[1], 0);
      return;
    }
    if (event.pointerType === 'touch') return;
    if (event.button !== 0 && event.button !== 2) return;
    send('pointer', kUp, event.button, at[0], at[1], keysOf(event));
  }
  canvas.addEventListener('pointerup', pointerEnd);
  canvas.addEventListener('pointercancel', function (event) {
    if (touch && event.pointerId === touch.id) { clearTimeout(touch.timer); touch = null; }
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // Whole notches, as the desktop's wheel turns them: away from the user scrolls up (or left).
  var wheelRest = [0, 0];
  canvas.addEventListener('wheel', function (event) {
    event.preventDefault();
    var horizontal = event.shiftKey || (event.deltaX !== 0 && event.deltaY === 0);
    var delta = horizontal ? (event.deltaX || event.deltaY) : event.deltaY;
    var perNotch = event.deltaMode === 1 ? 3 : event.deltaMode === 2 ? 1 : 100;
    var k = horizontal ? 1 : 0;
    if ((wheelRest[k] < 0) !== (delta < 0)) wheelRest[k] = 0;
    wheelRest[k] += delta;
    var notches = Math.trunc(wheelRest[k] / perNotch);
    wheelRest[k] -= notches * perNotch;
    if (notches !== 0) send('wheel', -notches, horizontal ? 1 : 0);
  }, { passive: false });

  var lastSize = null;
  new ResizeObserver(function () {
    var size = clientSize();
    if (lastSize && size[0] === lastSize[0] && size[1] === lastSize[1]) return;
    lastSize = size;
    send('resize', size[0], size[1]);
  }).observe(view);

  document.getElementById('close-box').addEventListener('click', function () { send('close'); });
  self.addEventListener('beforeunload', function (event) {
    // The browser asks in its own words whether to leave; the program's question needs a page.
    if (running) { event.preventDefault(); event.returnValue = ''; }
  });

  // ------------------------------------------------------------------------------------------
  // What the program calls

  var ui = {
    window: function (caption, menu, words) {
      texts = words;
      if (words.language) root.lang = words.language;
      fileDialog.querySelector('.name-label').textContent = words.fileName;
      fileDialog.querySelector('.type-label').textContent = words.fileType;
      fileDialog.querySelector('button.ok').textContent = plain(words.ok);
      fileDialog.querySelector('button.cancel').textContent = plain(words.cancel);
      document.getElementById('close-box').setAttribute('aria-label', plain(words.close));
      document.title = caption;
      document.getElementById('title').textContent = caption;
      makeMenu(menu);
      running = true;
    },
    closed: function () {
      running = false;
      root.dataset.poltrax = 'idle';
      root.dataset.poltraxEnded = 'yes';
      menubar.textContent = '';
      canvas.hidden = true;
      statusLine.hidden = false;
      statusLine.textContent = texts.ended;
    },
    present: present,
    menuItem: function (command, text, enabled) {
      var entry = menubar.querySelector('li[data-command="' + command + '"]');
      if (!entry) return;
      entry.classList.toggle('disabled', !enabled);
      if (text !== null) {
        var label = entry.querySelector('.label');
        label.textContent = '';
        entry.dataset.letter = labelled(label, text) || '';
      }
    },
    statusLine: showStatusLine,
    mark: function (shown, x, y, left, top, right, bottom, arm) {
      markState = { shown: shown, x: x, y: y, left: left, top: top, right: right, bottom: bottom, arm: arm };
      drawMark();
    },
    form: showForm,
    systemCursor: function (wait) {
      canvas.style.cursor = wait ? 'wait' : 'default';
      document.body.style.cursor = wait ? 'wait' : '';
    },
    cursor: function (id, pixels, hotX, hotY) {
      document.body.style.cursor = '';
      setCursor(id, pixels, hotX, hotY);
    },
    clipboard: copyPicture,
    messageBox: messageBox,
    fileDialog: chooseFile,
    download: download,
    idle: function (taken) {
      if (taken !== sent || !running) return;
      root.dataset.poltrax = 'idle';
      if (poltrax.times.ready === undefined) poltrax.times.ready = performance.now() - started;
    },
  };

  var size = clientSize();
  lastSize = size;
  var languages = Array.prototype.slice.call(navigator.languages || [navigator.language || '']);
  if (threaded) {
    self.Module = {
      poltraxUi: ui,
      poltraxSize: size,
      poltraxLanguages: languages,
      locateFile: function (path) { return 'mt/' + path; },
      mainScriptUrlOrBlob: new URL('mt/poltrax.js', location.href).href,
    };
    program = function (call, args) { self.Module.poltraxProgram[call].apply(null, args); };
    var script = document.createElement('script');
    script.src = 'mt/poltrax.js';
    document.body.appendChild(script);
  } else {
    var worker = new Worker('program-worker.js');
    worker.onmessage = function (event) {
      var m = event.data;
      if (m && m.poltrax) ui[m.poltrax].apply(ui, m.args);
    };
    program = function (call, args) {
      var transfer = [];
      args.forEach(function (a) { if (a && a.buffer instanceof ArrayBuffer) transfer.push(a.buffer); });
      worker.postMessage({ call: call, args: args }, transfer);
    };
    worker.postMessage({ start: true, size: size, languages: languages });
  }
})();
