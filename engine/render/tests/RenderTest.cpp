/*
 * Drives renderers, materials, property blocks, mesh combining, particle playback and trails, and
 * reads back the state they leave, as nothing is drawn. The renderer tests lay overrides over a
 * shared material and then read the asset again to show that it kept its values. Tests with scene
 * objects build a Runtime first and take the objects from it by reference. The particle test
 * advances that runtime by frames of 0.25 s, a value that floats hold exactly, so the end of play
 * falls on a known frame.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Render.h"

using namespace engine;

TEST(Renderer, OwnMaterialCopiesLeaveTheSharedAssetAlone) {
  Runtime rt;
  auto asset = Material::Create("Body");
  auto& a = rt.CreateObject("a").AddComponent<MeshRenderer>();
  auto& b = rt.CreateObject("b").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(asset);
  b.SetSharedMaterial(asset);
  // The first call to material() gives this renderer its own copy. Later calls return the same
  // copy, or the red would be lost on the next read.
  a.material()->SetColor(Color::red());
  EXPECT_EQ(a.material()->color(), Color::red());
  EXPECT_EQ(a.material()->name(), "Body");
  EXPECT_EQ(asset->color(), Color::white());
  EXPECT_EQ(b.sharedMaterial(), asset);
  EXPECT_EQ(a.material(), a.sharedMaterial());  // the copy is what it draws with now
}

TEST(Material, UndeclaredPropertiesIgnoreWritesAndReadAsZero) {
  // The false leaves the standard colour undeclared, so the write below is dropped and the read
  // gives black.
  auto plain = Material::Create("Unlit", false);
  EXPECT_FALSE(plain->HasProperty(Material::kColor));
  plain->SetColor(Color::red());
  EXPECT_EQ(plain->color(), Color::black());
  plain->DeclareFloat("_Glossiness", 0.5f);
  plain->SetFloat("_Glossiness", 0.25f);
  plain->SetFloat("_Metallic", 1.0f);
  EXPECT_FLOAT_EQ(plain->GetFloat("_Glossiness"), 0.25f);
  EXPECT_FLOAT_EQ(plain->GetFloat("_Metallic"), 0.0f);
}

TEST(Renderer, SlotOverridesSitAboveTheRendererOverrideAndClearWhenEmpty) {
  Runtime rt;
  auto lit = Material::Create("Lit", false);
  lit->DeclareColor("_BaseColor", Color::white());
  lit->DeclareTexture("_MainTex");
  auto plain = Material::Create("Plain");
  auto& r = rt.CreateObject("r").AddComponent<MeshRenderer>();
  r.sharedMaterials = {lit, plain};

  MaterialPropertyBlock whole;
  // One block serves both slots: each material picks up only the colours it declares, so slot 0
  // takes the blue and slot 1 the green.
  whole.SetColor("_BaseColor", Color::blue());
  whole.SetColor(Material::kColor, Color::green());
  r.SetPropertyBlock(&whole);
  MaterialPropertyBlock slot;
  slot.SetColor("_BaseColor", Color::red());
  auto texture = Texture2D::Create("Web glow", 4, 4);
  slot.SetTexture("_MainTex", texture);
  r.SetPropertyBlock(&slot, 0);

  EXPECT_TRUE(r.HasPropertyBlock(0));
  EXPECT_FALSE(r.HasPropertyBlock(1));
  EXPECT_EQ(r.GetDrawnColor(0, "_BaseColor"), Color::red());       // the slot wins
  EXPECT_EQ(r.GetDrawnColor(1, Material::kColor), Color::green());  // the renderer's block
  EXPECT_EQ(r.GetDrawnColor(1, "_BaseColor"), Color::black());      // not declared by the material
  EXPECT_EQ(r.GetDrawnTexture(0, "_MainTex"), std::static_pointer_cast<Object>(texture));
  EXPECT_EQ(lit->GetColor("_BaseColor"), Color::white());  // the shared asset is untouched

  MaterialPropertyBlock read;
  r.GetPropertyBlock(read, 0);
  EXPECT_EQ(read, slot);
  // The block still holds slot 0's values from the call before, so this also shows that reading a
  // slot without overrides empties it.
  r.GetPropertyBlock(read, 1);
  EXPECT_TRUE(read.isEmpty());
  // An empty block counts as none, just like the null further down.
  MaterialPropertyBlock empty;
  r.SetPropertyBlock(&empty, 0);
  EXPECT_FALSE(r.HasPropertyBlock(0));
  r.SetPropertyBlock(&slot, 0);
  r.SetPropertyBlock(nullptr, 0);
  EXPECT_FALSE(r.HasPropertyBlock(0));
  // With the slot's block gone, the blue of the renderer's block shows through again, not the
  // material's white.
  EXPECT_EQ(r.GetDrawnColor(0, "_BaseColor"), Color::blue());
}

TEST(Mesh, CombineMovesVerticesAndOffsetsIndices) {
  Runtime rt;
  auto& parent = rt.CreateObject("parent");
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = rt.CreateObject("child");
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({1, 0, 0});
  child.transform().SetLocalEulerAngles({0, 90, 0});

  auto quad = Mesh::Create("quad");
  quad->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  quad->SetIndices({0, 1, 2}, 0);
  quad->SetIndices({2, 1, 0}, 1);

  // The child's own turn and move come first and the parent's scale last: (0,0,1) turns to
  // (1,0,0), moves to (2,0,0) and doubles to (4,0,0).
  Matrix4x4 m = Matrix4x4::LocalToWorld(child.transform());
  Vec3 p = m.MultiplyPoint3x4({0, 0, 1});  // forward turned to +x, doubled, after the move to x=2
  EXPECT_NEAR(p.x, 4.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);

  Mesh merged;
  // The last two entries add nothing: the quad has no sub-mesh 7, and a null mesh is skipped.
  merged.CombineMeshes({{quad, 0, m}, {quad, 1, Matrix4x4::Translate({0, 5, 0})}, {quad, 7, {}}, {nullptr, 0, {}}});
  ASSERT_EQ(merged.subMeshCount(), 1);
  EXPECT_EQ(merged.vertexCount(), 6);
  // Each entry brings its own three vertices, so the second one's indices 2, 1, 0 move up by 3 to
  // 5, 4, 3.
  EXPECT_EQ(merged.GetIndices(0), (std::vector<int>{0, 1, 2, 5, 4, 3}));
  EXPECT_EQ(merged.vertices[3], (Vec3{0, 5, 0}));

  Mesh separate;
  // The two flags turn off merging into one sub-mesh and the use of the matrices. The sub-meshes
  // still share one vertex list, so the second keeps its offset of 3.
  separate.CombineMeshes({{quad, 0, m}, {quad, 1, m}}, false, false);
  ASSERT_EQ(separate.subMeshCount(), 2);
  EXPECT_EQ(separate.GetIndices(1), (std::vector<int>{5, 4, 3}));
  EXPECT_EQ(separate.vertices[1], (Vec3{0, 0, 1}));  // without matrices nothing moves
}

TEST(ParticleSystem, PlaysUntilStoppedOrUntilANonLoopingSystemHasRunOut) {
  Runtime rt;
  auto& root = rt.CreateObject("fx");
  auto& ps = root.AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps.isPlaying());  // plays when enabled
  auto& child = rt.CreateObject("sparks");
  child.transform().SetParent(&root.transform());
  // Inactive while the component is added, so that playOnAwake can be switched off before the
  // system is first enabled.
  child.SetActive(false);
  auto& sparks = child.AddComponent<ParticleSystem>();
  sparks.main.playOnAwake = false;
  child.SetActive(true);
  EXPECT_FALSE(sparks.isPlaying());

  ps.Stop();
  EXPECT_TRUE(ps.isStopped());
  // Without looping, the system runs for its duration plus the life of the last particles: 1 + 0.5
  // = 1.5 s. Five frames make 1.25 s, so it still plays; the four paused frames do not count, and
  // one more frame after the pause reaches 1.5 s and ends it.
  ps.main.loop = false;
  ps.main.duration = 1.0f;
  ps.main.startLifetime = 0.5f;
  ps.Play();
  EXPECT_TRUE(sparks.isPlaying());  // children play too
  rt.StepFrames(5, 0.25f);
  EXPECT_TRUE(ps.isPlaying());
  ps.Pause(false);
  rt.StepFrames(4, 0.25f);
  EXPECT_TRUE(ps.isPaused());
  ps.Play(false);
  // The two plays are the one on enabling and the one after Stop.
  EXPECT_EQ(ps.playCount(), 2);  // resuming is not a new play
  rt.Step(0.25f);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(sparks.isPlaying());  // looping by default
}

TEST(TrailRendererStandIn, EmittingColourAndClearAreStateThatTestsRead) {
  engine::Runtime rt;
  auto& trail = rt.CreateObject("sword").AddComponent<engine::TrailRenderer>();
  EXPECT_TRUE(trail.emitting);
  EXPECT_EQ(trail.color, engine::Color::white());
  trail.emitting = false;
  trail.color = {1.0f, 0.2f, 0.0f, 1.0f};
  trail.Clear();
  EXPECT_FALSE(trail.emitting);
  EXPECT_EQ(trail.color, (engine::Color{1.0f, 0.2f, 0.0f, 1.0f}));
  // Clearing only raises the count; the colour and the emitting flag set before it stay, as
  // checked above.
  EXPECT_EQ(trail.clearCount(), 1);
}
