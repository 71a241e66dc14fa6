#pragma once
// A window object that paints and sizes itself, with a menu.

#include "platform/owl/windows_object.h"

class TWindow : public TWindowsObject {
public:
    TWindow(TWindowsObject* parent, const char* title, TApplication* module = nullptr);
    ~TWindow() override;

    void AssignMenu(ResourceName menu_name);
    // Painting, size, close and the other window messages without an entry of their own.
    bool DispatchResponse(ResponseKey key, RTMessage msg) override;
    // Painting: called between the begin and the end of painting for every paint message.
    virtual void Paint(HDC hdc, PAINTSTRUCT& paint);
    virtual void WMPaint(RTMessage msg);
    // The default size handling.
    virtual void WMSize(RTMessage msg);

protected:
    void GetWindowClass(WNDCLASS& window_class) override;
    const char* GetClassName() override;
    BOOL CreateHandle() override;
};
