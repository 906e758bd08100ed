#pragma once
// The panels of the start-up scene's canvas. Each builder makes its panel object under `canvas`
// (named as its panel class and carrying that component), with its widgets named after their
// handlers ("OnBtnStartLevel"), and returns it. GameMgr binds and closes them at its first frame.
namespace engine {
class Object;
class Transform;
}  // namespace engine

engine::Object* BuildGameInitPanel(engine::Transform& canvas);
engine::Object* BuildGameLevelPanel(engine::Transform& canvas);
engine::Object* BuildGameBuyPanel(engine::Transform& canvas);
engine::Object* BuildGameOverPanel(engine::Transform& canvas);
engine::Object* BuildGameCosePanel(engine::Transform& canvas);
engine::Object* BuildGamePausePanel(engine::Transform& canvas);
engine::Object* BuildGameGuidePanel(engine::Transform& canvas);
engine::Object* BuildGamePayPanel(engine::Transform& canvas);
engine::Object* BuildGameRankQuibPanel(engine::Transform& canvas);
engine::Object* BuildGameRevivePanel(engine::Transform& canvas);
engine::Object* BuildGameUseItemPanel(engine::Transform& canvas);
engine::Object* BuildGameLoginPanel(engine::Transform& canvas);
engine::Object* BuildGameYinSiPanel(engine::Transform& canvas);
engine::Object* BuildGameSplashpanel(engine::Transform& canvas);
