// BackendServices.cpp - what the window manager hands straight to the
// backend: beeps and the clipboard.
#include "WinInternal.h"

bool MessageBeep(UINT Type) {
  Backend().Beep(Type);
  return true;
}

bool SetClipboardText(const std::string& Text) {
  Backend().SetClipboard(Text);
  return true;
}

std::string GetClipboardText() {
  return Backend().Clipboard();
}
