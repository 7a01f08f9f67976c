// Put into the page by the browser tests before its own scripts: records, for the tests to read, every timer and
// animation frame that fires, every error and warning the page meets, every policy violation, when the game's
// canvas is drawn on, the mouse's presses and releases, the browser taking a finger for a gesture of its own, a
// selection started, and every shift of the page's layout (where the browser tells of them).
'use strict';
(() => {
  const record =
      (window.rokumasuTest = {fired: [], errors: [], presents: [], mouse: [], cancelled: [], selected: [], shifts: []});
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame', 'requestIdleCallback']) {
    const original = window[name];
    if (!original) continue;
    window[name] = function(callback, ...rest) {
      const wrapped = function(...args) {
        record.fired.push([name, performance.now()]);
        return typeof callback === 'function' ? callback.apply(this, args) : undefined;
      };
      return original.call(window, wrapped, ...rest);
    };
  }
  for (const level of ['error', 'warn']) {
    const original = console[level];
    console[level] = function(...args) {
      record.errors.push(level + ': ' + args.join(' '));
      return original.apply(console, args);
    };
  }
  addEventListener(
      'error', (e) => record.errors.push('error: ' + (e.message || (e.target && (e.target.src || e.target.href)))),
      true);
  addEventListener('unhandledrejection', (e) => record.errors.push('unhandled rejection: ' + e.reason));
  addEventListener(
      'securitypolicyviolation',
      (e) => record.errors.push('refused by the page\'s policy: ' + e.blockedURI + ' (' + e.violatedDirective + ')'));
  for (const type of ['mousedown', 'mouseup']) addEventListener(type, () => record.mouse.push(type), true);
  addEventListener('pointercancel', (e) => record.cancelled.push(e.pointerType), true);
  addEventListener('selectstart', () => record.selected.push(performance.now()), true);
  if (PerformanceObserver.supportedEntryTypes.includes('layout-shift')) {
    new PerformanceObserver((list) => record.shifts.push(...list.getEntries().map((e) => e.value)))
        .observe({type: 'layout-shift', buffered: true});
  }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (this.canvas && this.canvas.id === 'game') record.presents.push(performance.now());
    return put.apply(this, args);
  };
})();
