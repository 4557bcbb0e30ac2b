#pragma once
// Everything the framework offers, in one include.

#include "framework/base/CCAffineTransform.h"
#include "framework/base/CCArray.h"
#include "framework/base/CCAutoreleasePool.h"
#include "framework/base/CCBool.h"
#include "framework/base/CCDictionary.h"
#include "framework/base/CCGeometry.h"
#include "framework/base/CCInteger.h"
#include "framework/base/CCNumberParse.h"
#include "framework/base/CCObject.h"
#include "framework/base/CCSet.h"
#include "framework/base/CCString.h"
#include "framework/base/ccConstants.h"
#include "framework/base/ccMacros.h"
#include "framework/base/ccTypes.h"

#include "framework/actions/CCAction.h"
#include "framework/actions/CCActionEase.h"
#include "framework/actions/CCActionInstant.h"
#include "framework/actions/CCActionInterval.h"

#include "framework/director/CCActionManager.h"
#include "framework/director/CCDirector.h"
#include "framework/director/CCScheduler.h"

#include "framework/input/CCAccelerometerDelegate.h"
#include "framework/input/CCIMEDelegate.h"
#include "framework/input/CCIMEDispatcher.h"
#include "framework/input/CCKeypadDelegate.h"
#include "framework/input/CCKeypadDispatcher.h"
#include "framework/input/CCTouch.h"
#include "framework/input/CCTouchDelegate.h"
#include "framework/input/CCTouchDispatcher.h"

#include "framework/nodes/CCLayer.h"
#include "framework/nodes/CCNode.h"
#include "framework/nodes/CCProtocols.h"
#include "framework/nodes/CCScene.h"

#include "framework/platform/CCApplication.h"
#include "framework/platform/CCApplicationProtocol.h"
#include "framework/platform/CCEGLViewProtocol.h"

// Headers of the other framework areas join this list as they land.
#if __has_include("framework/platform/CCFileUtils.h")
#include "framework/platform/CCFileUtils.h"
#endif
#if __has_include("framework/platform/CCCommon.h")
#include "framework/platform/CCCommon.h"
#endif

#include "framework/platform/CCEGLView.h"
#include "framework/sprites/CCLayerColor.h"
#include "framework/sprites/CCProgressTimer.h"
#include "framework/sprites/CCSprite.h"
#include "framework/text/CCLabelBMFont.h"
#include "framework/text/CCLabelTTF.h"
#include "framework/text/CCTextFieldTTF.h"
#include "framework/textures/CCImage.h"
#include "framework/textures/CCTexture2D.h"
#include "framework/textures/CCTextureCache.h"
#include "framework/menus/CCMenu.h"
#include "framework/menus/CCMenuItem.h"
#include "framework/particles/CCParticleSystemQuad.h"
#include "framework/transitions/CCTransition.h"
