// The page around the game: loads the face and starts the game once it has, passes the query's seed and scale on,
// keeps the canvas in the middle on whole device pixels, and says when the game has ended or could not start. Built
// into rokumasu.js ahead of emscripten's runtime, inside StartRokumasu, as what the module is given: one script
// fewer to fetch, shrunk with the rest.
(() => {
  'use strict';
  const canvas = document.getElementById('game');
  const how = document.getElementById('how');
  const query = new URLSearchParams(location.search);

  // The room the canvas has: the window less the line under it.
  function canvasRoom() { return [innerWidth, Math.max(0, innerHeight - how.offsetHeight)]; }

  // The canvas and the line under it in the middle of the window, the
  // canvas's corner on a whole device pixel so that every game pixel is a
  // crisp square of them.
  function placeCanvas() {
    const ratio = devicePixelRatio;
    const width = canvas.width / ratio, height = canvas.height / ratio;
    const [roomWidth, roomHeight] = canvasRoom();
    const left = Math.max(0, Math.floor(((roomWidth - width) / 2) * ratio) / ratio);
    const top = Math.max(0, Math.floor(((roomHeight - height) / 2) * ratio) / ratio);
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    how.style.top = top + height + 'px';
  }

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

  const face = new FontFace('VL Gothic', 'url(vlgothic-subset.ttf)');
  document.fonts.add(face);
  const faceLoaded = face.load();

  const args = [];
  if (query.has('scale')) args.push('--scale', query.get('scale'));
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // The game sizes the canvas and has it placed once the face has loaded, so
  // that the page is laid out once, in its own face.
  addEventListener('resize', placeCanvas);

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
    print: (line) => console.log(line),
    // The program's own refusals (a ?scale it cannot take) take the game's
    // place; what the runtime says besides goes to the console.
    printErr: (line) => (line.startsWith('rokumasu: ') ? showProblem(line) : console.warn(line)),
    onAbort: (what) => showProblem('ゲームが止まりました: ' + what),
    canvasRoom,
    placeCanvas,
    gameEnded,
    showProblem,
  });
})();
