/*
 * Fills the Scale submenu with one checkable item for each entry of ScaleChoices, passes a click
 * to mnuScale_Click, and sets the check marks from the stored setting.
 */
#include "app/ui/view_menu.h"

#include "app/start_scale.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <memory>

void addScaleChoices(QMenu* scale, Dialogs& dialogs) {
    // Optional: a setting outside the choices (written by hand) checks none.
    auto* group = new QActionGroup(scale);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    auto showStored = [group] {
        const int stored = storedScalePercent();
        for (QAction* a : group->actions())
            a->setChecked(a->data().toInt() == stored);
    };
    // One state shared by all the items; their handlers keep it alive after this function returns.
    // `dialogs` is held by reference and has to outlive the menu's handlers.
    auto state = std::make_shared<ScaleMenuState>();
    for (const int percent : ScaleChoices) {
        QAction* a = scale->addAction(QString("%1 %").arg(percent));
        a->setObjectName(QString("mnuScale%1").arg(percent));
        a->setData(percent);
        a->setCheckable(true);
        group->addAction(a);
        QObject::connect(a, &QAction::triggered, scale, [&dialogs, state, percent, showStored] {
            mnuScale_Click(dialogs, *state, percent);
            // Qt has already toggled the clicked item, so the marks are set again from what is
            // really stored.
            showStored();
        });
    }
    QObject::connect(scale, &QMenu::aboutToShow, scale, showStored);
    showStored();
}
