#pragma once

// Registers the widget classes the templates may name, at their roots or in a node's
// "components".
void RegisterWidgetClasses();
