#pragma once
// A stand-in for the application shell: a main window of a chosen width. It registers
// itself for its lifetime and puts the shell's globals back afterwards.

#include "foundation/core/ShellServices.h"

class QWidget;

#include <memory>

class TRecordingShellServices : public IShellServices {
public:
    TRecordingShellServices()
    {
        ResetShellServices();
        RegisterShellServices(this);
    }
    ~TRecordingShellServices() override { ResetShellServices(); }
    TRecordingShellServices(const TRecordingShellServices&) = delete;
    TRecordingShellServices& operator=(const TRecordingShellServices&) = delete;

    // Makes a main window (not shown) of the given width (window tests only: the caller
    // includes <QWidget>).
    template <class TWidget = QWidget>
    TWidget* MakeMainForm(int width, int height = 800)
    {
        auto form = std::make_shared<TWidget>();
        form->resize(width, height);
        FMainFormOwner = form;
        FMainForm = form.get();
        return form.get();
    }

    QWidget* MainForm() const override { return FMainForm; }

private:
    std::shared_ptr<void> FMainFormOwner;
    QWidget* FMainForm = nullptr;
};
