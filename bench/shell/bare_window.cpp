// The baseline of the start-up benchmark: the least a program can do to show the game's window, one SDL2 window
// with an OpenGL 2.1 context drawing one texture, then idling on its events until it is told to end.
#include <GL/gl.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  int width = 480, height = 640;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "-w", 2) == 0) width = std::atoi(argv[i] + 2);
    if (std::strncmp(argv[i], "-h", 2) == 0) height = std::atoi(argv[i] + 2);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("Brelloquin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;

  // A 256 x 256 checker texture: enough colours for the benchmark to see a drawn frame.
  std::vector<unsigned char> pixels(256 * 256 * 4);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      unsigned char* p = &pixels[(y * 256 + x) * 4];
      p[0] = static_cast<unsigned char>(x);
      p[1] = static_cast<unsigned char>(y);
      p[2] = ((x / 32 + y / 32) % 2) ? 255 : 40;
      p[3] = 255;
    }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

  SDL_ShowWindow(window);
  bool running = true;
  bool dirty = true;
  while (running) {
    if (dirty) {
      glViewport(0, 0, width, height);
      glClearColor(0.1f, 0.1f, 0.2f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glEnable(GL_TEXTURE_2D);
      glBegin(GL_QUADS);
      glTexCoord2f(0, 0), glVertex2f(-0.8f, -0.8f);
      glTexCoord2f(1, 0), glVertex2f(0.8f, -0.8f);
      glTexCoord2f(1, 1), glVertex2f(0.8f, 0.8f);
      glTexCoord2f(0, 1), glVertex2f(-0.8f, 0.8f);
      glEnd();
      SDL_GL_SwapWindow(window);
      dirty = false;
    }
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) break;
    if (event.type == SDL_QUIT) running = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) dirty = true;
  }
  glDeleteTextures(1, &texture);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
