#pragma once
#include "framework/input/CCTouch.h"
