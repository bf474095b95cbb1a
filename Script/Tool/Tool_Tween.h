// A widget that animates itself from its scene settings: when it is first
// shown (and, with UseOnEnable, every time it is shown again) it moves,
// rotates, scales and recolours as configured, with no screen code involved.
//
// Scene entry (every field optional; enumerations as numbers or names):
//   {"type": "Tool_Tween", "DelayTime": 0.2, "ScaleFlag": true,
//    "RestStartValue": "TweenForm",
//    "ScaleSetMode": {"Form": [0, 0, 0], "To": [1, 1, 1], "EaseType": "easeOutBack"}}
#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/Tween.h"

class Tool_Tween : public Behaviour {
 public:
  BEHAVIOUR_CLASS;

  enum class Style { Addition = 0, To = 1, Form = 2, FormTo = 3, Shake = 4, By = 5, SlowShake = 6 };
  enum class RestStart { None = 0, OriginalValue = 1, TweenForm = 2 };
  enum class RendererMode { Sprite = 0, Mesh = 1, Image = 2, Text = 3, Text3D = 4, None = 5, CanvasGroup = 6 };

  // What every channel's settings have: how long, which way, the curve and the looping.
  struct TweenTiming {
    float Time = 0.5f;
    Style Mode = Style::FormTo;
    Ease EaseType = Ease::easeInOutSine;
    LoopType Looptype = LoopType::none;
  };
  // A channel of three numbers (a place, a turn, a size): its amount and its two ends.
  struct TweenVectors : TweenTiming {
    Vec3 Value{0, 0, 0};
    Vec3 Form{0, 0, 0};
    Vec3 To{0, 0, 0};
  };
  // With a ping-pong loop: there and back once, then stop; a run that ends
  // (or that stops so) may close its widget.
  struct PingPongOnce {
    bool PingPongOne = false;
    bool PingPongOneCompleteColse = false;
  };
  struct TweenSetDef : TweenVectors {
    bool islocal = true;
  };
  struct TweenSetScale : TweenVectors, PingPongOnce {
    bool UseRatio = true;
  };
  struct TweenSetColor : TweenTiming, PingPongOnce {
    Color Form{0.5f, 0.5f, 0.5f, 0.5f};
    Color To{0.5f, 0.5f, 0.5f, 0.5f};
    std::string MaterialType = "_TintColor";
  };

  Tool_Tween();
  void Configure(Config& c) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // Settings (scene data)
  bool UseOnEnable = false;
  float DelayTime = 0;
  RestStart RestStartValue = RestStart::None;
  RestStart RestStartValue_Move = RestStart::None;
  RendererMode MyRendererMode = RendererMode::Sprite;
  bool MoveFlag = false, RotationFlag = false, ScaleFlag = false, ColorFlag = false;
  TweenSetDef MoveSetMode;
  TweenSetDef RotationSetMode;
  TweenSetScale ScaleSetMode;
  TweenSetColor ColorSetMode;

  // Run-time state
  bool InitialEnable = true;
  Vec3 OriginalPos, OriginalRotate, OriginalScale{1, 1, 1};
  Color OriginalColor;
  Vec3 ShakeOriginaPos, ShakeOriginaRotate;
  int ScaleCount = 0, ColorCount = 0;
  Color PingPongColor;
  float PingPongTime = 0;

  // Controls a scene can wire
  void _Reset();
  void MoveSet();
  void RotationSet();
  void ScaleSet();
  void ColorSet();

  // For code
  void MoveTo(Vec3 MoveTo, float MoveTime);
  void MoveTo(Vec3 MoveTo, float MoveTime, Ease EaseType);
  void RotateTo(Vec3 To_Rotation, float RotationTime);
  void RotateTo(Vec3 To_Rotation, float RotationTime, Ease EaseType);
  void ScaleSet(Style ScaleMode, Vec3 To_Scale, Vec3 Form_Scale, float ScaleTime, LoopType ScaleLooptype,
                Ease ScaleEaseType);
  void ScaleTo(bool Scale_isValue, Vec3 To_Scale, float ScaleTime);
  void ScaleTo(bool Scale_isValue, Vec3 To_Scale, float ScaleTime, Ease EaseType);
  void ColorSet(Style ColorMode, Color To_Color, Color Form_Color, float ColorTime, LoopType ColorLooptype,
                Ease ColorEaseType);
  void ColorTo(Color To_Color, float ColorTime);
  void ColorPingPongOne(Color To_Color, float ColorTime);
  void ColorPingPongOne(Color From_Color, Color To_Color, float ColorTime);

  // What a freshly added component does to its colour settings (there is
  // no editor here; tools that build scenes call it).
  void Reset();

  // The drawable kind an object resolves to for a requested kind.
  static RendererMode ResolveRenderer(const Widget* w, RendererMode requested);
  Color ReadColor() const;
  void ColorValueSet(Color c);

 private:
  Seq StartSeq();
  void RunChannels();
  void ApplyStartValues();
  void ScaleStyle(Style mode, Vec3 to, Vec3 form, float time, LoopType loop, Ease ease);
  void ColorTween(Color from, Color to, float time, Ease ease, LoopType loop);
  // The place and the turn run To, Form and FormTo alike; false for the other styles.
  struct Channel;
  bool RunEnds(const TweenSetDef& s, const Channel& c);
  // A run of a channel named `name` has passed an end (`count` counts a ping-pong's ends).
  void PassedEnd(const PingPongOnce& p, LoopType loop, int& count, const char* name);
  void SlowShakeMove();
  void SlowShakeRotate(bool repeating);
  Vec3 CurrentPos(bool local) const;
  void SetPos(Vec3 p, bool local);
  Vec3 CurrentRot(bool local) const;
  void SetRot(Vec3 r, bool local);
  Vec3 Ratio(Vec3 v) const;
  void CaptureGroup();
  std::vector<std::pair<Widget*, float>> group_;  // CanvasGroup: each drawable's own opacity
  float groupAlpha_ = 1;
};
