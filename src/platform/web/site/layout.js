// The page's layout, chosen before its first paint and again whenever the window changes: the game's picture as large
// as the window allows, and the line on how to play under it or beside it where there is room. The page runs it once
// it has been read and draws nothing before (a script that blocks rendering), so that nothing moves once shown.
'use strict';
(() => {
  const canvas = document.getElementById('game');
  const how = document.getElementById('how');
  // From a file the browser lets the page fetch none of what the game needs: it says so instead, in the system's
  // face (the game's is never loaded then, and the cut-down face need not carry the line).
  if (location.protocol === 'file:') {
    const problem = document.getElementById('problem');
    problem.textContent =
        'ファイルのままでは遊べません。このフォルダーをウェブサーバーで公開して、そのアドレスを開いてください' +
        '（例：python3 -m http.server）。';
    canvas.hidden = how.hidden = true;
    problem.hidden = false;
    return;
  }
  // A screen held upright, or one too small for the picture at its own size, takes it across nearly all of its
  // room: at least this share of it.
  const kFill = 0.95;
  // The line beside the picture, where there is no room under it: never narrower, nor wider, than these.
  const kBeside = {least: 160, most: 320};
  // No more canvas pixels per game pixel than the game itself allows (kMaxScale).
  const kMostScale = 8;
  let picture = [canvas.width, canvas.height];  // the game's picture, in its own pixels
  let asked = 0;  // the canvas pixels per game pixel the player asked for (?scale), 0 for the page's choice

  // The canvas pixels per game pixel, the CSS pixels the picture takes per game pixel, and whether each game pixel
  // is a whole square of device pixels, in a room of `width` ×
  // `height` CSS pixels. Where a whole number of device pixels per game pixel fills the room well enough, each game
  // pixel is a crisp square of them; a desktop's window lying on its side and with room for the picture at its own
  // size takes it no smaller than that, and a larger one at the largest whole factor that fits. Elsewhere (phones,
  // tablets, and windows at a ratio such as 1.25) no whole factor fills the room: the picture then fills it, drawn at
  // the next whole factor above and shrunk by the browser with smooth sampling, which keeps every stroke of the
  // texts and every line of the board the same weight (nearest sampling at such a factor widens every second or
  // third row and column of game pixels, and those rows and columns move as the picture is shown again).
  function choose(width, height) {
    const ratio = devicePixelRatio;
    const fit = Math.min(width / picture[0], height / picture[1]);
    if (asked) {
      const crisp = asked / ratio <= fit + 1e-9;
      return {scale: asked, size: crisp ? asked / ratio : fit, crisp};
    }
    const least = width >= height && fit >= 1 ? 1 : kFill * fit;
    const whole = Math.min(kMostScale, Math.floor(fit * ratio + 1e-9));
    if (whole >= 1 && whole / ratio >= least - 1e-9) return {scale: whole, size: whole / ratio, crisp: true};
    return {scale: Math.min(kMostScale, Math.max(1, Math.ceil(fit * ratio - 1e-9))), size: fit, crisp: false};
  }

  // The line's height when it is `width` CSS pixels wide.
  function lineHeight(width) {
    how.style.width = width + 'px';
    return how.offsetHeight;
  }

  // A length in CSS pixels, down to a whole number of device pixels: the canvas's corner lies on one.
  function onDevice(length) { return Math.floor(Math.max(0, length) * devicePixelRatio) / devicePixelRatio; }

  // Sizes the canvas and places it and the line; returns the canvas pixels per game pixel. The picture is in the
  // middle of the window, or as far above its middle as the line under it needs; with no room under it, the line
  // stands beside it, and with none there either it is left out.
  function layOut() {
    const room = [innerWidth, innerHeight];
    const {scale, size, crisp} = choose(room[0], room[1]);
    const width = picture[0] * size, height = picture[1] * size;
    if (canvas.width !== picture[0] * scale) canvas.width = picture[0] * scale;
    if (canvas.height !== picture[1] * scale) canvas.height = picture[1] * scale;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.imageRendering = crisp ? 'pixelated' : 'auto';
    let left = (room[0] - width) / 2, top = (room[1] - height) / 2;
    let line = null;  // [left, top, width]
    const under = lineHeight(room[0]);
    if (room[1] - height >= under) {
      top = Math.min(top, room[1] - height - under);
      line = [0, onDevice(top) + height, room[0]];
    } else {
      const beside = Math.min(kBeside.most, room[0] - width);
      const besideHeight = beside >= kBeside.least ? lineHeight(beside) : Infinity;
      if (besideHeight <= room[1]) {
        left = (room[0] - width - beside) / 2;
        line = [onDevice(left) + width, (room[1] - besideHeight) / 2, beside];
      }
    }
    canvas.style.left = onDevice(left) + 'px';
    canvas.style.top = onDevice(top) + 'px';
    // A line left out keeps a place in the room, unseen.
    how.style.visibility = line ? '' : 'hidden';
    line = line || [0, 0, room[0]];
    how.style.left = line[0] + 'px';
    how.style.top = line[1] + 'px';
    how.style.width = line[2] + 'px';
    return scale;
  }

  // What the game calls as its window opens or changes size, with the picture's size in game pixels and the factor
  // the player asked for (0 for none), and the page once its face has come (the line may wrap anew); returns the
  // canvas pixels per game pixel.
  self.layOutGame = (width = picture[0], height = picture[1], scale = asked) => {
    picture = [width, height];
    asked = scale;
    return layOut();
  };
  addEventListener('resize', layOut);
  layOut();
})();
