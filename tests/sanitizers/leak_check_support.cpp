// Built into the sanitized program only, for LeakSanitizer's check at exit: every library it loads stays loaded,
// and the code Mesa compiles is not registered with the unwinder, so that whole stacks can be recorded.

// SDL's Wayland driver loads Mesa's EGL and its DRI driver for every window, unloads them at start-up when its
// renderer asks for OpenGL ES instead of the desktop GL the window was made with, loads them again, and unloads them
// in SDL_Quit. Once unloaded, what the driver still held was pointed to by nothing LeakSanitizer could see, and was
// reported as leaked by a module without a name, which no suppression can name without hiding any leak. Kept loaded,
// it is what it is: memory a loaded library still holds. The game itself unloads no library.
extern "C" int dlclose(void*) { return 0; }

// The tests on Wayland record each allocation's whole stack (tests/e2e/compositor.cpp). llvmpipe registers the
// frames of every shader it compiles with libgcc's unwinder, which sorts newly registered frames the next time it
// unwinds, allocating while it holds its lock; the sanitizer's malloc then unwinds again and waits on that lock for
// good. Left unregistered, a stack that reaches a shader's frame ends there; nothing is thrown through them.
extern "C" void __register_frame(void*) {}
extern "C" void __deregister_frame(void*) {}
