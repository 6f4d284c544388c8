#pragma once
// The window on the thread SDL's video belongs to: it presents the pictures
// the machine's thread posts and passes the keys on to it, and after the run
// holds the end screen. Its presents may take as long as the compositor
// likes: the machine and its sound run elsewhere.
#include <SDL.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "machine/Machine.h"
#include "screen/Picture.h"
#include "screen/Mailbox.h"
#include "sdl/InputMailbox.h"
#include "sdl/KeyMap.h"

namespace host {

class Window {
 public:
  // `name` begins what it says on `err` (where F12 put the screen).
  Window(const Options& options, std::string title, std::string name, std::ostream& err)
      : options_(options), title_(std::move(title)), name_(std::move(name)), err_(err) {}
  ~Window() { Close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False with the problem if no window opens; `note` says if it opens smaller than asked.
  bool Open(std::string* problem, std::string* note);
  void Close();
  // Until the machine's thread closes `pictures`: shows each newest picture,
  // and posts the keys and the close button to `input`.
  void Play(FrameMailbox& pictures, InputMailbox& input);
  // After the program has ended: its text screen stays, the cursor blinking,
  // until a key or the close button.
  void HoldEndScreen(const machine::Machine& machine);
  // For --stats: what presenting took, in ms.
  double MeanPresentMs() const { return presents_ ? presentSum_ / static_cast<double>(presents_) : 0; }
  double LongestPresentMs() const { return presentLongest_; }

 private:
  // Returns whether a key went down.
  bool PumpEvents(InputMailbox& input);
  void Show(const Picture& picture);
  // The shown picture into the window as the scaling says.
  void Draw();
  // F12: the picture on the screen as an indexed PNG in the current folder, NAME-N.png.
  void SaveScreen();
  void Present();

  const Options& options_;
  std::string title_, name_;
  std::ostream& err_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* graphics_ = nullptr;  // 320 x 200
  SDL_Texture* text_ = nullptr;      // 720 x 400
  SDL_Texture* shown_ = nullptr;
  SDL_Texture* steps_ = nullptr;  // Sharp: the picture after its whole-number steps
  int stepWidth_ = 0, stepHeight_ = 0;
  HeldKeys held_;
  Picture picture_;
  std::vector<std::uint32_t> pixels_;
  bool closed_ = false;                         // the close button, not the program, ended the run
  double presentSum_ = 0, presentLongest_ = 0;  // ms
  long presents_ = 0;
};

}  // namespace host
