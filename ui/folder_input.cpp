#include "ui/folder_input.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>

#include <optional>
#include <string>
#include <string_view>

#include "core/encoding.h"
#include "core/play_clock.h"
#include "core/translation.h"
#include "core/uri_list.h"
#include "settings/desktop_folders.h"
#include "ui/toolkit_text.h"

namespace quemira::ui {

namespace {

bool another_window_is_modal(const Fl_Widget& receiver) {
  return Fl::modal() != nullptr && Fl::modal() != &receiver && Fl::modal() != receiver.window();
}

}  // namespace

FolderInput::~FolderInput() { Fl::remove_timeout(hand_over_dropped, this); }

bool FolderInput::choose_on_key(int event, const Fl_Widget& receiver) {
  if (event != FL_SHORTCUT || Fl::event_key() != 'o' ||
      (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META | FL_SHIFT)) != FL_CTRL ||
      another_window_is_modal(receiver))
    return false;
  Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
  const std::string title = toolkit_text(core::translated(u8"选择图片文件夹"));
  chooser.title(title.c_str());
  // Somewhere the player keeps pictures, rather than a view of files used
  // lately that may be empty.
  const std::optional<core::Text> playing =
      window_.folder_playing ? window_.folder_playing() : std::nullopt;
  const std::optional<std::string> start =
      playing ? std::optional(core::utf8_from_text(*playing)) : settings::pictures_or_home();
  if (start) chooser.directory(start->c_str());
  // 0 is a folder chosen; cancel and failure change nothing.
  const int chosen = [&chooser] {
    const core::DialogOpen open;
    return chooser.show();
  }();
  if (chosen != 0 || chooser.filename() == nullptr) return true;
  if (const core::Text folder = core::text_from_name(chooser.filename());
      !folder.empty() && window_.folder_named)
    window_.folder_named(folder);
  return true;
}

bool FolderInput::take_drop(int event, Fl_Widget& receiver) {
  if (another_window_is_modal(receiver)) return false;
  switch (event) {
    case FL_DND_ENTER:
    case FL_DND_DRAG:
      // The paste that ends the drop goes to the widget below the mouse.
      Fl::belowmouse(&receiver);
      return true;
    case FL_DND_LEAVE:
    case FL_DND_RELEASE:
      return true;
    case FL_PASTE: {
      const std::optional<std::string> folder = core::dropped_folder(
          std::string_view(Fl::event_text(), static_cast<std::size_t>(Fl::event_length())));
      if (!folder) return true;
      const core::Text text = core::text_from_name(*folder);
      // The toolkit is still inside the drop's selection event, which it
      // finishes after this returns; a refresh handles events meanwhile, so
      // it waits for the next turn of the event loop.
      dropped_ = text;
      Fl::remove_timeout(hand_over_dropped, this);
      Fl::add_timeout(0.0, hand_over_dropped, this);
      return true;
    }
    default:
      return false;
  }
}

void FolderInput::hand_over_dropped(void* self) {
  FolderInput& input = *static_cast<FolderInput*>(self);
  if (input.window_.folder_named) input.window_.folder_named(input.dropped_);
}

}  // namespace quemira::ui
