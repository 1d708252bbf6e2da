#pragma once

// The Utils front end: value readers, number parsing and scene helpers.
#include "progress/UtilsJson.h"
#include "progress/UtilsParse.h"
#include "progress/UtilsScene.h"
