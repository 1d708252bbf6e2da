#pragma once

// The Utils front end: value readers, number parsing and scene helpers.
#include "data/UtilsJson.h"
#include "data/UtilsParse.h"
#include "progress/UtilsScene.h"
