// The SDL screen: one resizable host window that shows the desktop surface
// filling it at any size, letterboxed in black to keep its aspect (sharp:
// enlarged by nearest neighbour to the next integer factor, then reduced
// smoothly), and turns the host's mouse, keyboard and input method into
// InputEvents. The arithmetic and the conversions it relies on live in
// sdl_viewport and sdl_keymap; the input method's events go through the
// screens' TextInput (screen/text_input.h).
#include "screen/sdl/sdl_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <deque>
#include <string_view>

#include "kernel/codepage.h"
#include "screen/sdl/sdl_beep.h"
#include "screen/sdl/sdl_clipboard.h"
#include "screen/sdl/sdl_keymap.h"
#include "screen/sdl/sdl_viewport.h"
#include "screen/sdl/sdl_x_errors.h"
#include "screen/text_input.h"

namespace plat::screen {

namespace {

using sdl::Viewport;

// SDL's button numbers to the platform's: 1 left, 2 right, 3 middle.
int button_of(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

// Text typed while Ctrl or the left Alt is held belongs to a key
// combination, not to the text. The right Alt is AltGr on many layouts and
// types characters.
bool is_combination_text(Uint16 key_mod) {
  if (key_mod & KMOD_LALT) return true;
  return (key_mod & KMOD_CTRL) != 0 && (key_mod & KMOD_RALT) == 0;
}

InputEvent event_of(InputKind kind, Uint32 time_ms) {
  InputEvent event;
  event.kind = kind;
  event.time_ms = time_ms;
  return event;
}

// SDL itself, quit after every other member is gone.
struct SdlLibrary {
  bool started = false;
  SdlLibrary() = default;
  ~SdlLibrary() {
    if (started) SDL_Quit();
  }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

class SdlScreen final : public Screen, private TextInputHost {
 public:
  SdlScreen(int width, int height) : width_(width), height_(height) {}
  ~SdlScreen() override;
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // False when SDL, the window or its renderer cannot be made.
  bool open();

  const char* name() const override { return "sdl"; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void present(const gfx::Surface& desktop, const RECT& dirty) override;
  bool wait_event(InputEvent& event, int timeout_ms) override;
  void set_cursor(CursorShape shape) override;
  void set_text_input(bool enabled, const RECT& caret) override;
  void set_title(const std::string& sjis_title) override;
  void beep() override;
  void set_clipboard_text(const std::string& utf8) override;
  bool clipboard_text(std::string& utf8) override;

 private:
  void create_window_at_fitting_size();
  bool clear_texture();
  void relayout();
  void enlarge(const SDL_Rect& changed);
  void render();
  void apply_input_rect();
  POINT output_from_window(int x, int y) const;
  POINT window_from_output(int x, int y) const;

  void translate(SDL_Event& e);
  void on_mouse(InputKind kind, int window_x, int window_y, Uint32 time_ms, int button = 0,
                int wheel = 0);
  void on_key(const SDL_KeyboardEvent& key);
  void on_text(const char* utf8, Uint32 time_ms);
  void on_window(const SDL_WindowEvent& window);
  void push(InputEvent event);

  void start_text_input() override { SDL_StartTextInput(); }
  void stop_text_input() override { SDL_StopTextInput(); }
  void place_candidates(const RECT& caret) override;
  void hand_over_clipboard_if_ours();

  const int width_;
  const int height_;
  SdlLibrary sdl_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;   // the desktop, one texel a pixel
  SDL_Texture* enlarged_ = nullptr;  // the desktop at viewport_.factor, when not exact
  SDL_Cursor* arrow_cursor_ = nullptr;
  SDL_Cursor* wait_cursor_ = nullptr;

  Viewport viewport_;
  // Window size in SDL's window coordinates (mouse events, the input rect)
  // and in renderer pixels (the viewport); they differ on high-density
  // displays.
  int window_w_ = 1;
  int window_h_ = 1;
  int output_w_ = 1;
  int output_h_ = 1;

  CursorShape cursor_shape_ = CursorShape::Arrow;
  bool text_input_ = false;
  RECT caret_{};
  Uint16 key_mod_ = 0;       // modifier state of the latest key event
  bool space_down_ = false;  // the latest key event pressed the space bar
  std::deque<InputEvent> pending_;
  TextInput ime_{*this, pending_};
  std::string clipboard_;  // the text the program last put on the clipboard
  sdl::Beeper beeper_;
};

SdlScreen::~SdlScreen() {
  hand_over_clipboard_if_ours();
  if (arrow_cursor_) SDL_FreeCursor(arrow_cursor_);
  if (wait_cursor_) SDL_FreeCursor(wait_cursor_);
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlScreen::open() {
  // Long compositions arrive whole instead of cut at 32 bytes.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // Ctrl+C in a terminal ends the program as usual; only the window's close
  // button asks the program to close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A desktop program keeps the desktop's compositor and screen saver
  // running.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Before SDL_Init: SDL's X driver keeps the handler it finds and puts it
  // back when it quits, when the last errors of the session still arrive.
  sdl::keep_running_on_x_errors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  sdl_.started = true;

  create_window_at_fitting_size();
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) return false;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               width_, height_);
  if (!texture_ || !clear_texture()) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  arrow_cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  wait_cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);

  // SDL starts with text input on; it is on only while an edit has the focus.
  SDL_StopTextInput();
  relayout();
  render();
  return true;
}

void SdlScreen::create_window_at_fitting_size() {
  SDL_Rect usable{0, 0, width_, height_};
  SDL_GetDisplayUsableBounds(0, &usable);
  sdl::Size size = sdl::fitting_size(width_, height_, usable.w, usable.h);
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return;

  // The host's frame is known only once the window is shown; when the frame
  // pushes the window past the usable area, shrink it to fit inside.
  SDL_PumpEvents();
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    const sdl::Size framed =
        sdl::fitting_size(width_, height_, usable.w - left - right, usable.h - top - bottom);
    if (framed.w < size.w) {
      size = framed;
      SDL_SetWindowSize(window_, size.w, size.h);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
}

bool SdlScreen::clear_texture() {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  std::memset(pixels, 0, static_cast<std::size_t>(pitch) * height_);
  SDL_UnlockTexture(texture_);
  return true;
}

void SdlScreen::relayout() {
  SDL_GetWindowSize(window_, &window_w_, &window_h_);
  SDL_GetRendererOutputSize(renderer_, &output_w_, &output_h_);
  window_w_ = std::max(1, window_w_);
  window_h_ = std::max(1, window_h_);
  output_w_ = std::max(1, output_w_);
  output_h_ = std::max(1, output_h_);
  const int old_factor = enlarged_ ? viewport_.factor : 0;
  viewport_ = Viewport::fit(width_, height_, output_w_, output_h_);
  if (text_input_) apply_input_rect();

  // The enlargement exists only while the target is not an exact multiple.
  if (viewport_.exact() || viewport_.factor != old_factor) {
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    enlarged_ = nullptr;
  }
  if (!viewport_.exact() && !enlarged_) {
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                  width_ * viewport_.factor, height_ * viewport_.factor);
    // Without it the desktop is drawn straight into the target, still sharp.
    if (enlarged_) {
      SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
      enlarge(SDL_Rect{0, 0, width_, height_});
    }
  }
}

// Enlarges a changed desktop rectangle into the enlargement, block by block.
void SdlScreen::enlarge(const SDL_Rect& changed) {
  if (!enlarged_) return;
  const int k = viewport_.factor;
  const SDL_Rect to{changed.x * k, changed.y * k, changed.w * k, changed.h * k};
  SDL_SetRenderTarget(renderer_, enlarged_);
  SDL_RenderCopy(renderer_, texture_, &changed, &to);
  SDL_SetRenderTarget(renderer_, nullptr);
}

POINT SdlScreen::output_from_window(int x, int y) const {
  return POINT{x * output_w_ / window_w_, y * output_h_ / window_h_};
}

POINT SdlScreen::window_from_output(int x, int y) const {
  return POINT{x * window_w_ / output_w_, y * window_h_ / output_h_};
}

void SdlScreen::render() {
  const RECT r = viewport_.desktop_in_window();
  const SDL_Rect target{r.left, r.top, r.right - r.left, r.bottom - r.top};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, enlarged_ ? enlarged_ : texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlScreen::present(const gfx::Surface& desktop, const RECT& dirty) {
  assert(desktop.width == width_ && desktop.height == height_);
  const int left = std::clamp(dirty.left, 0, width_);
  const int top = std::clamp(dirty.top, 0, height_);
  const int right = std::clamp(dirty.right, 0, width_);
  const int bottom = std::clamp(dirty.bottom, 0, height_);
  if (left >= right || top >= bottom) return;
  const SDL_Rect changed{left, top, right - left, bottom - top};
  const gfx::Pixel* first = &desktop.pixels[static_cast<std::size_t>(top) * width_ + left];
  SDL_UpdateTexture(texture_, &changed, first, width_ * static_cast<int>(sizeof(gfx::Pixel)));
  enlarge(changed);
  render();
}

bool SdlScreen::wait_event(InputEvent& event, int timeout_ms) {
  const Uint64 start = SDL_GetTicks64();
  for (;;) {
    if (!pending_.empty()) {
      event = std::move(pending_.front());
      pending_.pop_front();
      return true;
    }
    beeper_.close_when_done();
    // -1: no limit, 0: poll. A sounding beep shortens the wait so that its
    // device is closed soon after the tone, even while no input comes.
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      const Uint64 elapsed = SDL_GetTicks64() - start;
      wait_ms =
          elapsed >= static_cast<Uint64>(timeout_ms) ? 0 : timeout_ms - static_cast<int>(elapsed);
    }
    const int tone_ms = beeper_.ms_until_done();
    const bool for_tone = tone_ms > 0 && (wait_ms < 0 || tone_ms < wait_ms);
    if (for_tone) wait_ms = tone_ms;

    SDL_Event e;
    const int got = wait_ms < 0    ? SDL_WaitEvent(&e)
                    : wait_ms == 0 ? SDL_PollEvent(&e)
                                   : SDL_WaitEventTimeout(&e, wait_ms);
    if (got) {
      translate(e);
    } else if (!for_tone) {
      return false;
    }
  }
}

void SdlScreen::translate(SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      on_mouse(InputKind::MouseMove, e.motion.x, e.motion.y, e.motion.timestamp);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const int button = button_of(e.button.button)) {
        on_mouse(e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp,
                 e.button.x, e.button.y, e.button.timestamp, button);
      }
      break;
    case SDL_MOUSEWHEEL: {
      const int wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (wheel != 0) {
        on_mouse(InputKind::MouseWheel, e.wheel.mouseX, e.wheel.mouseY, e.wheel.timestamp, 0,
                 wheel);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      on_key(e.key);
      break;
    case SDL_TEXTINPUT:
      on_text(e.text.text, e.text.timestamp);
      break;
    case SDL_TEXTEDITING:
      ime_.editing(e.edit.text, e.edit.start, e.edit.length, e.edit.timestamp);
      break;
    case SDL_TEXTEDITING_EXT:
      ime_.editing(e.editExt.text, e.editExt.start, e.editExt.length, e.editExt.timestamp);
      SDL_free(e.editExt.text);
      break;
    case SDL_WINDOWEVENT:
      on_window(e.window);
      break;
    case SDL_QUIT:
      push(event_of(InputKind::CloseRequest, e.quit.timestamp));
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The textures' contents are lost: the whole desktop comes again.
      push(event_of(InputKind::Exposed, e.common.timestamp));
      break;
    default:
      break;
  }
}

void SdlScreen::on_mouse(InputKind kind, int window_x, int window_y, Uint32 time_ms, int button,
                         int wheel) {
  const POINT output = output_from_window(window_x, window_y);
  POINT at;
  const bool inside = viewport_.to_desktop(output.x, output.y, at);
  // A press in the letterbox is no press on the desktop; moves and releases
  // are clamped so that a drag that leaves the desktop still ends.
  if (!inside && kind == InputKind::MouseDown) return;
  InputEvent event = event_of(kind, time_ms);
  event.x = at.x;
  event.y = at.y;
  event.button = button;
  event.wheel = wheel;
  event.modifiers = sdl::modifiers_from_sdl(SDL_GetModState());
  push(std::move(event));
}

void SdlScreen::on_key(const SDL_KeyboardEvent& key) {
  key_mod_ = key.keysym.mod;
  space_down_ = key.type == SDL_KEYDOWN && key.keysym.sym == SDLK_SPACE;
  const UINT vk = sdl::vk_from_sdl_key(key.keysym.sym, key.keysym.mod);
  if (vk == 0) return;
  InputEvent event =
      event_of(key.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp, key.timestamp);
  event.key = vk;
  event.modifiers = sdl::modifiers_from_sdl(key.keysym.mod);
  event.repeat = key.repeat != 0;
  push(std::move(event));
}

void SdlScreen::on_text(const char* utf8, Uint32 time_ms) {
  if (is_combination_text(key_mod_)) return;
  // The blank of the space bar comes from its key, as TranslateMessage makes it.
  if (space_down_ && std::string_view(utf8) == " ") return;
  ime_.committed(utf8, time_ms);
}

void SdlScreen::on_window(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      push(event_of(InputKind::CloseRequest, window.timestamp));
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      relayout();
      render();
      push(event_of(InputKind::Exposed, window.timestamp));
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      render();
      push(event_of(InputKind::Exposed, window.timestamp));
      break;
    default:
      break;
  }
}

void SdlScreen::push(InputEvent event) { pending_.push_back(std::move(event)); }

// The window manager sets the cursor on every mouse move; the host hears only
// of changes.
void SdlScreen::set_cursor(CursorShape shape) {
  if (shape == cursor_shape_) return;
  cursor_shape_ = shape;
  if (shape == CursorShape::Hidden) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor* cursor = shape == CursorShape::Wait ? wait_cursor_ : arrow_cursor_;
  if (cursor) SDL_SetCursor(cursor);
  SDL_ShowCursor(SDL_ENABLE);
}

void SdlScreen::place_candidates(const RECT& caret) {
  caret_ = caret;
  apply_input_rect();
}

void SdlScreen::apply_input_rect() {
  const RECT r = viewport_.to_window(caret_);
  const POINT top_left = window_from_output(r.left, r.top);
  const POINT bottom_right = window_from_output(r.right, r.bottom);
  SDL_Rect rect{top_left.x, top_left.y, std::max(1, bottom_right.x - top_left.x),
                std::max(1, bottom_right.y - top_left.y)};
  SDL_SetTextInputRect(&rect);
}

void SdlScreen::set_text_input(bool enabled, const RECT& caret) {
  ime_.set_enabled(enabled, caret);
  text_input_ = enabled;
}

void SdlScreen::set_title(const std::string& sjis_title) {
  SDL_SetWindowTitle(window_, kernel::cp932_to_utf8_lossy(sjis_title).c_str());
}

// A tone on the host's audio output. Without one, quietly a flash of the
// window, which hosts show only while it lacks the focus.
void SdlScreen::beep() {
  if (beeper_.play()) return;
  SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY);
}

void SdlScreen::set_clipboard_text(const std::string& utf8) {
  clipboard_ = utf8;
  SDL_SetClipboardText(utf8.c_str());
}

// On X the text would leave with the program: while it is still the
// clipboard's, a keeper takes it over.
void SdlScreen::hand_over_clipboard_if_ours() {
  if (clipboard_.empty() || !sdl_.started) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return;
  char* now = SDL_GetClipboardText();
  const bool ours = now && clipboard_ == now;
  SDL_free(now);
  if (ours) sdl::hand_over_clipboard(clipboard_);
}

bool SdlScreen::clipboard_text(std::string& utf8) {
  if (!SDL_HasClipboardText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  utf8 = text;
  SDL_free(text);
  return true;
}

}  // namespace

std::unique_ptr<Screen> make_sdl_screen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto screen = std::make_unique<SdlScreen>(width, height);
  if (!screen->open()) return nullptr;
  return screen;
}

}  // namespace plat::screen
