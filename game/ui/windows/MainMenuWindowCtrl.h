#pragma once

#include "engine/core/Component.h"
#include "ui/EventSubscriptions.h"

// The main menu. Declared here with what it follows of the progress store and the battle's fuel;
// the menu issue builds the rest.
class MainMenuWindowCtrl : public engine::Component {
public:
    static inline MainMenuWindowCtrl* instance = nullptr;

    // Re-reads the player's profile (rank) from the progress store.
    void RefreshPlayerProfile();
    // Re-reads the fuel count from the progress store.
    void RefreshFuel();

    // The rank the profile shows.
    int shownRank = 0;
    int shownFuel = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
};
