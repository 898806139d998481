/*
 * The panel operations have empty bodies here, so calling them changes nothing.
 */
#include "ChildPanels.h"

#include <QWidget>

namespace orvane {

namespace {

template <typename Panel>
void Destroy(Panel*& panel) {
    delete panel;
    panel = nullptr;
}

}  // namespace

void ChildPanels::CreateMissing(QWidget*) {}

void ChildPanels::DestroyAll() {}

void ChildPanels::RefreshButtonList() {}

}  // namespace orvane
