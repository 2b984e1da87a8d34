#pragma once
// The groups of the tour's stops, each in a unit of its own, in the order tour.cpp runs
// them.

#include <vector>

#include "tour_kit.h"

namespace tour {

// The login, the main window, a message box and a context menu.
std::vector<TStop> StartStops();
// The demonstration pages at 150 % and at 100 %, and their sheet.
std::vector<TStop> PagesStops();
// A loading window, then the wait mask, over the main window at 100 %, shown last: they
// complete the start-up's sheet.
std::vector<TStop> LoadingStops();
// Keeps the splash's part of the screen (R) for the start-up's sheet.
void KeepSplashCrop(const TRect& R);
// Every page of the controls gallery.
std::vector<TStop> GalleryStops();
// A skinned form with its title-bar menu open.
std::vector<TStop> MenusStops();
// Popup messages and every kind of message box.
std::vector<TStop> MessagesStops();
// The settings dialog's three pages and the input dialog.
std::vector<TStop> DialogsStops();
// The main window at 100 % and 150 %, restored, maximized and in another scheme, and the
// demo grid.
std::vector<TStop> MainWindowStops();
// The main window's bars and menus, maximized at 100 % with a few tabs open; then the
// collapsed navigation bar and the tabs menu at 150 %. Both leave the window as they found it.
std::vector<TStop> MainBarsStops();
std::vector<TStop> MainBars150Stops();

}  // namespace tour
