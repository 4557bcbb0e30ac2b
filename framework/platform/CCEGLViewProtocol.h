#pragma once
// What the director needs from a window. The SDL window (CCEGLView) derives from this; without one the
// framework runs headless. Mouse and key input enter through the handle* helpers, which build CCTouch objects
// and pass them to the touch delegate (the director's touch dispatcher).

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "framework/base/CCGeometry.h"

namespace cocos2d {

class CCTouch;
class EGLTouchDelegate;

class CCEGLViewProtocol {
public:
    CCEGLViewProtocol();
    virtual ~CCEGLViewProtocol();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;
    // Handles pending window events; called by the application loop before each frame. True when there were any.
    virtual bool pollEvents() { return false; }
    // True when window events wait for pollEvents; they stay queued.
    virtual bool hasPendingEvents() { return false; }
    // Waits until a window event is pending (it is left for pollEvents) or the timeout has passed.
    virtual void waitForEvents(std::chrono::milliseconds timeout) { std::this_thread::sleep_for(timeout); }
    // Prepares a frame (clear, projection) before the director visits the scene.
    virtual void beginFrame() {}

    virtual const CCSize& getFrameSize() const { return m_obFrameSize; }
    virtual void setFrameSize(float width, float height);
    // No design resolution: the visible area is the whole frame.
    virtual CCSize getVisibleSize() const { return m_obFrameSize; }
    virtual CCPoint getVisibleOrigin() const { return CCPointZero; }

    virtual void setTouchDelegate(EGLTouchDelegate* delegate) { m_pDelegate = delegate; }
    EGLTouchDelegate* getTouchDelegate() const { return m_pDelegate; }

    // Touches from the pointer: ids are the platform's, locations in view coordinates. Each platform id keeps
    // one CCTouch from begin to end; the CCTouch id is the lowest free slot (0 for a single mouse).
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);
    // A key press as a began touch: an autoreleased key touch with id = code at view (0, 0). No end follows.
    virtual void handleKeyTouch(int code);

    void setViewName(const char* name) { m_sViewName = name ? name : ""; }
    const char* getViewName() const { return m_sViewName.c_str(); }

protected:
    void finishTouches(int num, int ids[], float xs[], float ys[], bool cancelled);

    EGLTouchDelegate* m_pDelegate;
    CCSize m_obFrameSize;
    std::string m_sViewName;
    // Platform id -> slot and touch.
    std::map<int, CCTouch*> m_touches;
};

}  // namespace cocos2d
