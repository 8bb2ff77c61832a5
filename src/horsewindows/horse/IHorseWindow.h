#pragma once
// What a page of the horse window may ask of its window: the horse, the pages by their
// typed ids, the tab rules and the page flow, storing what the editor pages hold, help,
// and the window as a parent of dialogs. Pages reach the horse through its model and its
// commands, and each other only through signals the window connects.

#include "register/horsepages/uHorsePageFlow.h"

class QWidget;
class THorse;
class TTreatment;

class IHorseWindow {
public:
    virtual ~IHorseWindow() = default;

    // The horse shown; null once the window let go of it.
    virtual THorse* HO() const = 0;
    // Page made the shown one, its tab (and the feeding tab for a feeding page) shown. A
    // feeding page shown already is refreshed again; a main page only when it is dirty.
    virtual void ShowPage(THorsePage Page) = 0;
    // Page's tab shown or hidden.
    virtual void SetPageTabVisible(THorsePage Page, bool Visible) = 0;
    // Whether Page is the one the user sees (for a feeding page, with the feeding tab).
    virtual bool IsPageShown(THorsePage Page) const = 0;
    // The tabs of Page's rule shown and hidden (actTabcontrolsExecute).
    virtual void ApplyTabRule(THorseTabPage Page) = 0;
    // A ready image's step of the page flow (actPageReadyExecute).
    virtual void PageReady(TReadyTarget Target) = 0;
    // What the editor pages hold (properties, diary, treatment) stored into the horse.
    virtual void ControlsToHorse() = 0;
    // The treatment editor's store: Values into the horse's treatments (a new treatment
    // when Original is null) and at once into the register's file, the horse's other
    // changes left out. True when the file holds it.
    virtual bool StoreTreatment(const TTreatment* Original, const TTreatment& Values) = 0;
    // The help page of Topic.
    virtual void ShowHelp(THelpTopicId Topic) = 0;
    // The window closes once the current event has returned.
    virtual void CloseLater() = 0;
    // The window, as the parent of a dialog.
    virtual QWidget* DialogParent() = 0;
};
