#pragma once

#include "modules/base/ModuleFixture.h"
#include "modules/base/ModuleWindowDriver.h"

#include <QLabel>

// A module window of type W on the simulated analyser (as Base sets it up), found and driven by its control
// names.
template <typename W, typename Base = ModuleFixture>
class ModuleWindowFixture : public Base, public ModuleWindowDriver<W> {
protected:
    void TearDown() override {
        this->window.reset();
        Base::TearDown();
    }
};
