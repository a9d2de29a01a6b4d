// The window manager's part of the one platform context. Each file of the
// room that changes some state keeps it in one record of its own, defined in
// that file and reached by the other files only through its functions; the
// context only holds the records, one slot each, and makes a record on its
// first use.
#pragma once

#include <array>
#include <memory>

namespace plat::user {

// The records, in the order of their slots. A fresh context drops them in
// the reverse order: the idle hook first, the screen last.
enum class Part {
  Desktop,      // compose.cpp
  Windows,      // window.cpp
  Classes,      // window_class.cpp
  Menus,        // menu.cpp
  Icons,        // icon.cpp
  Resources,    // resource_script.cpp
  Queue,        // message.cpp
  Focus,        // focus.cpp
  Caret,        // caret.cpp
  Composition,  // composition.cpp
  Clipboard,    // clipboard.cpp
  Cursor,       // metrics.cpp
  Input,        // input.cpp
  Tracker,      // tracker.cpp
  MessageBox,   // msgbox.cpp
  Dialogs,      // dialog.cpp
  Trace,        // trace.cpp
  Session,      // message.cpp
  Switch,       // window_switch.cpp
  Count
};

std::shared_ptr<void>& part_slot(Part part);

// The record kept in a part's slot. Only the owning file names the record's
// type. Destructors of records must not call back into the platform.
template <typename Record>
Record& part(Part which) {
  std::shared_ptr<void>& slot = part_slot(which);
  if (!slot) slot = std::make_shared<Record>();
  return *static_cast<Record*>(slot.get());
}

}  // namespace plat::user
