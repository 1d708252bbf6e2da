#include "app/Main.h"

#include "engine/core/GameObject.h"

void Main::Awake() {
    loadFirstTime = !created;
    if (!loadFirstTime) return;
    instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
    created = true;
}

void Main::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    created = false;
}
