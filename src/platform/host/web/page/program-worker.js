// The one-thread build of the program, in a worker of its own so that the page never waits
// for it. The page's calls arrive as messages; the program's go back the same way.
self.Module = {
  locateFile: function (path) { return 'st/' + path; },
};
self.onmessage = function (event) {
  var m = event.data;
  if (m.start) {
    self.Module.poltraxSize = m.size;
    self.Module.poltraxLanguages = m.languages;
    importScripts('st/poltrax.js');
    return;
  }
  self.Module.poltraxProgram[m.call].apply(null, m.args);
};
