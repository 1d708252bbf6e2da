#pragma once

#include "data/AppConfig.h"
#include "engine/core/Component.h"
#include "ui/TextLabel.h"

// Logs the id of every record of the configuration asset (development builds).
class AccessAppConfig : public engine::Component {
public:
    const AppConfig* appConfig = nullptr;

protected:
    void Start() override;
};

// Shows the app's version text in its label.
class VersionPrint : public engine::Component {
public:
    TextLabel* VersionText = nullptr;
    float frequency = 0.5f;
    float framesPerSec = 0.0f;

protected:
    void Start() override;
};

// Logs the text of its own label, new-lines removed.
class TT : public engine::Component {
protected:
    void Start() override;
};
