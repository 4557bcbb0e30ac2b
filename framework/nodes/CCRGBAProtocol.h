#pragma once
#include "framework/nodes/CCProtocols.h"
