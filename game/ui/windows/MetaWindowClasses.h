#pragma once

// Registers the window and item classes of the main menu, missions, loading, deck, shop, reward
// collection and crate windows with the template loader.
void RegisterMetaWindowClasses();
