#pragma once

#include "engine/core/Component.h"

// Trench art at a trench point; boss stages show its roadblock look.
class TrenchItemCtrl : public engine::Component {
public:
    bool roadblock = false;
};
