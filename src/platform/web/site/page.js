// The page around the game: loads the face and starts the game once it has, passes the query's seed and scale on,
// has the page laid out for the game's picture (layout.js), says when the game has ended or could not start, and
// once the game is on screen has the site's files kept for starts without the network (sw.js). Built into
// rokumasu.js ahead of emscripten's runtime, inside StartRokumasu, as what the module is given: one script fewer to
// fetch, shrunk with the rest.
(() => {
  'use strict';
  const canvas = document.getElementById('game');
  const how = document.getElementById('how');
  const query = new URLSearchParams(location.search);

  function showOnly(shown) {
    for (const element of [canvas, how, document.getElementById('ended'), document.getElementById('problem')]) {
      element.hidden = element !== shown;
    }
  }

  function showProblem(line) {
    const problem = document.getElementById('problem');
    problem.textContent = line;
    showOnly(problem);
  }

  function gameEnded() {
    document.getElementById('again').href = location.href;
    showOnly(document.getElementById('ended'));
  }

  // The face the page's style names (page.css), which the page has been
  // fetching since it was read; once it has come, the line on how to play
  // may wrap anew in it.
  const faceLoaded = document.fonts.load('1em "VL Gothic"').then((faces) => {
    if (!faces.length) throw new Error('no face');
    layOutGame();
  });

  const args = [];
  if (query.has('scale')) args.push('--scale', query.get('scale'));
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // A worker keeps the site's files, once the game has started: a page the
  // host serves without one, or a browser that refuses it, plays as before.
  function keepFiles() {
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  Object.assign(Module, {
    arguments: args,
    // The game starts once the face is there to draw its texts.
    preRun: [
      (module) => {
        if (query.has('seed')) module.ENV.ROKUMASU_SEED = query.get('seed');
        module.addRunDependency('face');
        faceLoaded.then(
            () => module.removeRunDependency('face'),
            () => showProblem('ゲームの文字のフォント（vlgothic-subset.ttf）を読み込めませんでした。'),
        );
      },
    ],
    postRun: [keepFiles],
    print: (line) => console.log(line),
    // The program's own refusals (a ?scale it cannot take) take the game's
    // place; what the runtime says besides goes to the console.
    printErr: (line) => (line.startsWith('rokumasu: ') ? showProblem(line) : console.warn(line)),
    onAbort: (what) => showProblem('ゲームが止まりました: ' + what),
    layOut: layOutGame,
    gameEnded,
    showProblem,
  });
})();
