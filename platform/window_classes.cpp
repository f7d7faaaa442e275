#include "platform/window_classes.h"

namespace trufflo {

const WindowClassLists& Win32WindowClassLists() {
  static const WindowClassLists lists = [] {
    WindowClassLists l;
    // In the order they are tested; "tSkMainForm" is an instant messenger's
    // main window, which is large, titled and often in front.
    l.excludedClasses = {"ThumbnailClass", "Button", "Shell_TrayWnd", "Progman", "SysListView32",
                         "SHELLDLL_DefView", "SysHeader", "CabinetWClass", "Desktop User Picture",
                         "DV2ControlHost", "SideBar", "tooltips_class", "WorkerW", "Internet Explorer_Hidden",
                         "ComboLBox", "ThumbnailStackClass", "#32770", "libBRDlg", "TCallMonitorForm",
                         "HwndWrapper", "WindowsForms", "ACMON", "tSkMainForm", "ROCKETDOCK",
                         "wndclass NumLock OSD", "BasicWindow", "TStarForm", "RfFloatingBar", "TForm1",
                         "Afx:0000000000400000:0", "CompatWindowDesktop", "StartMenuSearchPane",
                         "MagnifierWindow", "SymHTMLDialog", "Windows.UI.Core.CoreWindow", "PokkiSimpleAppClass",
                         "OSKMainClass", "CisMainWizard", "OtakuSoftware", "Qt5QWindow"};
    l.excludedTitles = {"Microsoft Store"};
    l.zoomResetClasses = {"IEFrame", "Chrome_WidgetWin_1", "MozillaWindowClass"};
    l.shapedClasses = {"Chrome_WidgetWin_1"};
    l.appFrameClass = "ApplicationFrameWindow";
    l.appFrameBrowserTitle = "Microsoft Edge";
    l.pageAreaClasses = {"Chrome_RenderWidgetHostHWND"};
    l.appPageAreaClass = "Windows.UI.Core.CoreWindow";
    l.bugReportClass = "libBRDlg";
    return l;
  }();
  return lists;
}

const WindowClassLists& X11WindowClassLists() {
  static const WindowClassLists lists = [] {
    WindowClassLists l;
    // Chrome-family browsers: each brand names its own class.
    const std::vector<std::string> chromeFamily = {"Chromium", "Google-chrome", "Microsoft-edge",
                                                   "Brave-browser", "Vivaldi", "Opera"};
    // Windows that are never the game: our own program (the Qt program and
    // its windows, whatever they show), the shell's desktops, panels, docks,
    // trays and notifications, desktop widgets, file managers (which draw
    // the desktop on some systems), the on-screen keyboard and a messenger.
    l.excludedClasses = {"Trufflo", "libBRDlg", "Xfdesktop", "Xfce4-panel", "Wrapper-2.0", "Lxpanel",
                         "Mate-panel", "Gnome-panel", "Budgie-panel", "plasmashell", "Tint2", "Polybar",
                         "Plank", "Docky", "Cairo-dock", "trayer", "Trayer", "Stalonetray", "Xfce4-notifyd",
                         "Dunst", "Notify-osd", "Mate-notification-daemon", "Conky", "Pcmanfm", "Caja",
                         "Nemo", "Nautilus", "Thunar", "Onboard", "Skype"};
    // The browsers' floating video windows are large and stay in front.
    l.excludedTitles = {"Picture-in-Picture", "Picture in picture"};
    l.zoomResetClasses = chromeFamily;
    // Mozilla family: "firefox", "firefox-esr", "Firefox", and the flatpak
    // and snap spellings that hold "firefox".
    for (const char* mozilla : {"firefox", "Firefox", "LibreWolf", "librewolf"}) l.zoomResetClasses.emplace_back(mozilla);
    l.shapedClasses = chromeFamily;
    // An X11 browser window is one X window: no page-area window to find.
    // The page lies in the client area, below the browser's bars (none in
    // an app window).
    l.clientPageAreaClasses = chromeFamily;
    // The support library's report window is one of our program's own, so
    // it carries our class; its title tells it from the others.
    l.bugReportClass = "Trufflo";
    return l;
  }();
  return lists;
}

}  // namespace trufflo
