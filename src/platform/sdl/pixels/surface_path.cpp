// Drawing into an SDL surface of the window's pixels: the copy, the margin, the update.
#include "platform/sdl/pixels/surface_path.h"

#include <vector>

#include "platform/sdl/pixels/presenter.h"

namespace {
// Holds `s` locked while it is written, where SDL asks for that.
class Locked {
 public:
  // A surface that needs no lock counts as ok at once; Ok() is false only when a needed lock was
  // refused, and then nothing may be written.
  explicit Locked(SDL_Surface* s) : s_(s), ok_(!SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0) {}
  ~Locked() {
    if (ok_ && SDL_MUSTLOCK(s_)) SDL_UnlockSurface(s_);
  }
  // A copy would unlock the same surface a second time.
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  bool Ok() const { return ok_; }

 private:
  SDL_Surface* s_;
  bool ok_;
};
}  // namespace

bool SurfacePath::PixelSize(int& w, int& h) {
  SDL_Surface* target = Pixels();
  if (!target) return false;
  w = target->w;
  h = target->h;
  return true;
}

bool SurfacePath::ShowChanged(const Surface& shown, std::span<const Rect> changed, const Placement& at) {
  SDL_Surface* target = Pixels();
  if (!target) return false;
  // Declared outside the block so that it outlives the lock, which is released before Update hands
  // the pixels on.
  std::vector<SDL_Rect> sent;
  {
    const Locked locked(target);
    if (!locked.Ok()) return false;
    sent = CopyToTarget(target, shown, changed, at);
  }
  // Empty when no changed block has a whole square on the target; the window is then left alone.
  if (sent.empty()) return false;
  Update(sent);
  return true;
}

bool SurfacePath::ShowWhole(const Surface& shown, std::span<const Rect>, const Placement& at) {
  SDL_Surface* target = Pixels();
  if (!target) return false;
  {
    const Locked locked(target);
    if (!locked.Ok()) return false;
    // The fill covers the picture's place too, so it must come before the copy.
    SDL_FillRect(target, nullptr, TargetPixel(target, margin_));
    const Rect picture{0, 0, shown.Width(), shown.Height()};
    CopyToTarget(target, shown, std::span<const Rect>(&picture, 1), at);
  }
  // The margin was redrawn as well, so the whole target is sent, even if no picture pixel fitted
  // on it.
  const SDL_Rect whole{0, 0, target->w, target->h};
  Update(std::span<const SDL_Rect>(&whole, 1));
  return true;
}
