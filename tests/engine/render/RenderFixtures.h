/*
 * Shared fixture and scene builders for the render tests. Its set-up and tear-down wrap those of
 * EngineTest and clear the static render state, so sorting layers or a backend chosen by one test
 * do not reach the next. The builders put objects straight into the engine's scene and return
 * borrowed pointers, while textures are shared with the sprites that use them.
 */
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineTest.h"

// Engine fixture with the render state reset too (sorting layers, no backend).
class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Graphics::SetSortingLayers({});
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Detached after the scene is gone but before a derived fixture destroys the renderer it
        // handed over.
        engine::Graphics::SetBackend(nullptr);
        engine::Graphics::SetSortingLayers({});
    }

    // A camera at (x, y) showing 2 x size world units vertically.
    static engine::Camera* MakeCamera(float size, float x = 0.0f, float y = 0.0f) {
        engine::GameObject* o = engine::GameObject::Create("Camera");
        o->tag = "MainCamera";
        // Seen from z -10, a smaller z is nearer to the camera.
        o->transform.localPosition = {x, y, -10.0f};
        auto* c = o->AddComponent<engine::Camera>();
        c->orthographicSize = size;
        c->backgroundColor = engine::Color::Black();
        return c;
    }

    static std::shared_ptr<engine::Texture> Solid(int w, int h, engine::Color32 c) {
        auto t = std::make_shared<engine::Texture>(w, h);
        t->Fill(c);
        return t;
    }

    static engine::SpriteRenderer* MakeSprite(const std::shared_ptr<engine::Texture>& texture, float ppu,
                                              engine::Vector2 pivot, engine::Vector3 position,
                                              engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::Create("Sprite", parent);
        o->transform.localPosition = position;
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        engine::Sprite s = engine::Sprite::FromTexture(texture, ppu);
        // A fraction of the sprite's size: {0, 0} is its lower-left corner and {0.5, 0.5} its
        // centre.
        s.pivot = pivot;
        r->sprite = s;
        return r;
    }
};
