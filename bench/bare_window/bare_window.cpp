// The floor of a start: a bare SDL window with an OpenGL 3.3 core context,
// one clear and one swap, then exit. scripts/bench-start.sh times the
// game's first swap against this program's, paired run by run, so the
// start-time figure holds on any machine. It prints the steady clock at its
// swap as `tracklayer play --first-swap-clock` does. Only SDL and OpenGL
// (through libepoxy, as the game reaches it): no game code, no other library.

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  int width = 540, height = 960;
  if (argc == 2 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: tracklayer_bare_window [WxH]\n");
    return 2;
  }
  if (argc > 2) {
    std::fprintf(stderr, "usage: tracklayer_bare_window [WxH]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "tracklayer_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  // The game's own window settings: 3.3 core, double-buffered, 24-bit depth, no multisampling.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "tracklayer_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  std::fprintf(stderr, "tracklayer_bare_window: first swap at %.3f ms of the steady clock\n",
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
