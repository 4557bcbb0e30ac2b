#pragma once
// Receiver of keypad messages. Each key slot returns true when it consumed the key, which stops the dispatch.
// getMenuPriority() orders the receivers (higher first); it is read when the delegate registers.

namespace cocos2d {

class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;

    virtual bool keyBackClicked() { return false; }
    virtual bool keyMenuClicked() { return false; }
    virtual bool keyVolumeUpClicked() { return false; }
    virtual bool keyVolumeDownClicked() { return false; }
    virtual int getMenuPriority() { return 0; }
};

}  // namespace cocos2d
