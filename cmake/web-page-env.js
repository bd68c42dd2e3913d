// Runs inside the page's module before main: the game finds its font
// through STAGESTRIKE_FONT, and the page's font lives in the data file.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  ENV['STAGESTRIKE_FONT'] = '/fonts/DejaVuSans.ttf';
});
