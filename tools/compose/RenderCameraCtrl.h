#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/anim/Armature.h"
#include "engine/core/Vector.h"
#include "engine/image/Texture.h"

// The composer's camera: draws a posed armature into a new picture of a fixed size, 100 pixels to
// the world unit, with the armature's origin at the picture's centre. It draws on the CPU, so the
// build needs no display.
class RenderCameraCtrl {
public:
    static inline RenderCameraCtrl* instance = nullptr;

    // `imageDir` holds the rasterised art (the armature's image paths are relative to it).
    RenderCameraCtrl(int width, int height, std::string imageDir);
    ~RenderCameraCtrl();

    // With a suffix, each part that has a twin named with it (the enemy's side colours) shows the twin.
    std::shared_ptr<engine::Texture> Render(const engine::anim::Armature& armature,
                                            const std::string& suffix = {});
    // A point of the armature's space in picture pixels from the lower-left corner.
    engine::Vector2 WorldToImage(engine::Vector2 point) const;
    // Images that could not be read (each named once).
    const std::string& Error() const { return _error; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    const engine::Texture* _Image(const std::string& path);

    int _width, _height;
    std::string _imageDir;
    std::map<std::string, std::unique_ptr<engine::Texture>> _images;
    std::string _error;
};
