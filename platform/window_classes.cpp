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

}  // namespace trufflo
