#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "HostScene.h"
#include "Impostor.h"
#include "TestFiles.h"
#include "SceneFile.h"

namespace {

// Times here are in frames, and the loader turns them into ticks. Being a raw string, it reaches
// the loader with its backslashes intact, so the doubled backslash and the \" are escapes of the
// scene format, not of C++.
const char* kScene = R"(maxscene 1
framerate 30
range 0 10
time 2
material Stone
  diffuse 1 0 0
  selfillum 0.5
  map 1 "textures\\stone.tga" 0.5
end
multimaterial Multi
  material A
  end
  empty
end
node "Box 1"
  box 10 10 10
  material Stone
  key 0 pos 0 0 0
  key 10 pos 10 0 0 rot 0 0 90
  userprop "\"classname\" = \"polyentity\""
  userprop "health = 5"
  note 3 "step"
  selected
end
node Child
  parent "Box 1"
  light omni
  color 1 0.5 0
  key 0 pos 0 0 1
end
node Hidden
  dummy
  hidden
end
)";

// Collects names in visiting order. Returning TREE_CONTINUE keeps the walk going into children and
// on to later nodes, so the list shows the full order of EnumTree.
struct Names : ITreeEnumProc {
    std::vector<std::string> names;
    int callback(INode* n) override {
        names.push_back(n->GetName());
        return TREE_CONTINUE;
    }
};

}  // namespace

TEST(HostScene, LoadsSceneDescription) {
    HostScene scene;
    std::string err;
    ASSERT_TRUE(LoadSceneText(kScene, "t.scene", scene, err)) << err;
    // At 30 frames per second and 160 ticks per frame a second has 4800 ticks. Frame 10 is
    // therefore tick 1600, frame 2 is tick 320, and the note at frame 3 is tick 480.
    EXPECT_EQ(scene.TicksPerFrame(), 160);
    EXPECT_EQ(scene.AnimRange().End(), 1600);
    EXPECT_EQ(scene.Time(), 320);
    HostNode* box = scene.FindNode("Box 1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->EvalWorldState(0).obj->ClassID(), triObjectClassID);
    // Six sides of two triangles each make the 12 faces.
    EXPECT_EQ(static_cast<TriObject*>(box->GetObjectRef())->GetMesh().getNumFaces(), 12);
    EXPECT_STREQ(box->GetMtl()->GetName(), "Stone");
    EXPECT_TRUE(box->Selected());
    EXPECT_TRUE(box->IsAnimated());
    // Halfway: position and rotation interpolate.
    Matrix3 mid = box->GetNodeTM(800);
    EXPECT_NEAR(mid.GetTrans().x, 5.0f, 1e-4f);
    // The keys turn from 0 to 90 degrees about z over 1600 ticks, so tick 800 gives 45 degrees,
    // and the x of the first row is cos 45 = 0.7071.
    Point3 axis = mid.GetRow(0);
    EXPECT_NEAR(axis.x, 0.7071f, 1e-3f);
    std::string v;
    // The quotes belong to the stored key and value, so the lookup must pass them and gets them
    // back. The HEALTH lookup below finds "health", since keys match regardless of case.
    EXPECT_TRUE(box->GetUserPropString("\"classname\"", v));
    EXPECT_EQ(v, "\"polyentity\"");
    int h = 0;
    EXPECT_TRUE(box->GetUserPropInt("HEALTH", h));
    EXPECT_EQ(h, 5);
    ASSERT_EQ(box->NumNoteTracks(), 1);
    EXPECT_EQ(box->GetNoteTrack(0)->GetKeyTime(0), 480);
    // The child's world transform includes its parent's.
    HostNode* child = scene.FindNode("Child");
    EXPECT_EQ(child->GetParentNode(), box);
    // At tick 1600 the parent stands at x = 10, turned 90 degrees about z. The child's own offset
    // lies along z, which that turn leaves alone, so x stays 10.
    EXPECT_NEAR(child->GetNodeTM(1600).GetTrans().x, 10.0f, 1e-4f);
    Mtl* multi = scene.FindMaterial("Multi");
    ASSERT_EQ(multi->NumSubMtls(), 2);
    // An "empty" line takes up a slot without a material. It counts in NumSubMtls, so code walking
    // the sub-materials must expect null.
    EXPECT_EQ(multi->GetSubMtl(1), nullptr);

    HostExpInterface ei(scene);
    Names names;
    ei.theScene->EnumTree(&names);
    // The root is not reported, a child comes right after its parent, and a hidden node is still
    // visited.
    EXPECT_EQ(names.names, (std::vector<std::string>{"Box 1", "Child", "Hidden"}));

    std::string dump = DumpScene(scene);
    EXPECT_NE(dump.find("node \"Child\" parent \"Box 1\""), std::string::npos);
    // The loaded path holds one backslash; the dump escapes it again, so the output has two, as
    // the scene text did.
    EXPECT_NE(dump.find("file \"textures\\\\stone.tga\""), std::string::npos);
}

TEST(HostScene, SceneErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"node A\nend\n", "t:1: not a scene description"},
        {"maxscene 1\nnode A\n  mesh\n    v 0 0 0\n    f 0 1 2\n  end\nend\n", "t:6: a face names vertex 1 of 1"},
        {"maxscene 1\nnode A\n  key 0 pos 1 2\nend\n", "t:3: missing number"},
        {"maxscene 1\nnode A\n  material Nope\nend\n", "t:3: unknown material 'Nope'"},
        {"maxscene 1\nnode A\n", "t:2: node 'A' has no 'end'"},
        {"maxscene 1\nnode A\n  userprop \"open\nend\n", "t:3: unclosed quote"},
        {"maxscene 1\nnode A\n  color 1 1 1\nend\n", "t:3: 'color' needs a light object"},
        {"maxscene 1\nnode A\nend\nnode A\nend\n", "t:4: node 'A' defined twice"},
        {"maxscene 1\nframerate 0\n", "t:2: integer out of range"},
        {"maxscene 1\nnode A\n  key 0 pos 1 2 1e999\nend\n", "t:3: bad number"},
        {"maxscene 1\nticksperframe 1000000\nrange 0 90000\n", "t:3: range out of reach at 1000000 ticks per frame"},
        {"maxscene 1\nnode A\n  object 2 1 8\nend\n", "t:3: the host has no object class 0x2 0x1 0x8"},
        {"maxscene 1\nnode A\n  object 0x10 1 1\nend\n", "t:3: the host has no object class 0x10 0x1 0x1"},
        {"maxscene 1\nnode A\n  object 0x30 0x1011 1\nend\n", "t:3: the host has no object class 0x30 0x1011 0x1"},
        {"maxscene 1\nnode A\n  skin\n  end\nend\n", "t:3: 'skin' needs an object"},
        {"maxscene 1\nnode A\n  dummy\n  skin\n    bone Nope\n  end\nend\n", "t:5: unknown node 'Nope'"},
        {"maxscene 1\nnode B\nend\nnode A\n  dummy\n  skin\n    point 0 B 1\n  end\nend\n",
         "t:7: 'B' is no bone of this skin"},
        {"maxscene 1\nnode A\n  dummy\n  skin\n    point 0\n  end\nend\n", "t:5: 'point' takes a vertex"},
        {"maxscene 1\nnode A\n  dummy\n  physique\n    vertex 0 A 1 A\n  end\nend\n", "t:5: 'vertex' takes pairs"},
        {"maxscene 1\nnode A\n  dummy\n  physique\n", "t:4: 'physique' has no 'end'"},
    };
    for (const auto& c : cases) {
        HostScene scene;
        std::string err;
        EXPECT_FALSE(LoadSceneText(c.text, "t", scene, err)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so the expected
        // text must be a prefix of the error and anything after it is left open.
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << "got: " << err;
    }
}

TEST(HostScene, SetNodeTMKeysWhileAnimatingAndAttachKeepsWorld) {
    HostScene scene;
    HostInterface ip(scene);
    HostNode* a = scene.CreateNode("A");
    HostNode* b = scene.CreateNode("B");
    a->SetNodeTM(0, TransMatrix(Point3(5, 0, 0)));
    b->SetNodeTM(0, TransMatrix(Point3(1, 1, 1)));
    // Outside animate mode SetNodeTM places the node without making it animated. The later call at
    // tick 160, made with animate mode on, is the one that turns B into an animated node.
    EXPECT_FALSE(b->IsAnimated());
    ip.AnimateOn();
    ip.SuspendAnimate();
    EXPECT_FALSE(ip.IsAnimating());
    ip.ResumeAnimate();
    EXPECT_TRUE(ip.IsAnimating());
    // Inside a suspension animate mode can be switched on for a while.
    ip.AnimateOff();
    // Suspending remembers the mode at that moment, here off. Resuming brings that mode back, so
    // the AnimateOn made in between does not outlive the suspension.
    ip.SuspendAnimate();
    ip.AnimateOn();
    EXPECT_TRUE(ip.IsAnimating());
    ip.ResumeAnimate();
    EXPECT_FALSE(ip.IsAnimating());
    ip.AnimateOn();
    b->SetNodeTM(160, TransMatrix(Point3(2, 2, 2)));
    EXPECT_TRUE(b->IsAnimated());
    // The second argument asks to keep the world placement. With A at (5, 0, 0), B's local
    // position has to become (-4, 1, 1) at tick 0 and (-3, 2, 2) at tick 160, so every key must be
    // converted, not just the one at the current time.
    a->AttachChild(b, 1);
    EXPECT_TRUE(b->GetNodeTM(0).Equals(TransMatrix(Point3(1, 1, 1)), 1e-5f));
    EXPECT_TRUE(b->GetNodeTM(160).Equals(TransMatrix(Point3(2, 2, 2)), 1e-5f));
    b->AttachChild(a, 1);  // would make a cycle: refused
    // A refused attachment leaves the old parent in place, which for a top-level node is the scene
    // root rather than null.
    EXPECT_EQ(a->GetParentNode(), scene.Root());
}

TEST(HostScene, AppDataAndUserPropsReplace) {
    HostScene scene;
    HostNode* n = scene.CreateNode("N");
    // The Max SDK wants app data allocated with MAX_malloc because the chunk's owner releases it;
    // the test therefore frees neither buffer.
    void* d1 = MAX_malloc(4);
    void* d2 = MAX_malloc(8);
    n->AddAppDataChunk(Class_ID(1, 2), APPDATA_SUPER_CLASS_ID, 0, 4, d1);
    // Class id, superclass id and sub-id together identify a chunk. All three match the previous
    // call, so the 8-byte chunk replaces the 4-byte one, while sub-id 1 still finds nothing.
    n->AddAppDataChunk(Class_ID(1, 2), APPDATA_SUPER_CLASS_ID, 0, 8, d2);
    ASSERT_NE(n->GetAppDataChunk(Class_ID(1, 2), APPDATA_SUPER_CLASS_ID, 0), nullptr);
    EXPECT_EQ(n->GetAppDataChunk(Class_ID(1, 2), APPDATA_SUPER_CLASS_ID, 0)->length, 8u);
    EXPECT_EQ(n->GetAppDataChunk(Class_ID(1, 2), APPDATA_SUPER_CLASS_ID, 1), nullptr);
    EXPECT_TRUE(n->RemoveAppDataChunk(Class_ID(1, 2), APPDATA_SUPER_CLASS_ID, 0));
    n->SetUserPropString("a", "1");
    n->SetUserPropString("b", "2");
    n->SetUserPropString("A", "3");
    // Setting "A" matches the existing "a" and rewrites that line where it stands, with the new
    // spelling of the key. Lines keep their order and end in CR LF.
    EXPECT_EQ(n->UserProps(), "A = 3\r\nb = 2\r\n");
}

TEST(HostScene, SkinModifierOnDerivedObject) {
    HostScene scene;
    HostInterface ip(scene);
    HostNode* n = scene.CreateNode("Skinned");
    HostNode* bone = scene.CreateNode("Bone");
    TriObject* tri = CreateNewTriObject();
    tri->GetMesh().setNumVerts(2);
    n->SetObjectRef(tri);
    // The derived object wraps whatever the node refers to now, so the mesh must be set on the
    // node first. Only afterwards does the node get the derived object in its place.
    IDerivedObject* d = CreateDerivedObject(n->GetObjectRef());
    auto* skin = static_cast<Modifier*>(ip.CreateInstance(OSM_CLASS_ID, SKIN_CLASSID));
    d->AddModifier(skin);
    n->SetObjectRef(d);
    // One modifier offers two interfaces: this one writes bones and weights, and I_SKIN below
    // reads them back.
    auto* imp = static_cast<ISkinImportData*>(skin->GetInterface(I_SKINIMPORTDATA));
    ASSERT_NE(imp, nullptr);
    imp->AddBoneEx(bone, FALSE);
    imp->AddWeights(n, 1, {bone}, {0.5f});
    auto* sk = static_cast<ISkin*>(skin->GetInterface(I_SKIN));
    ISkinContextData* ctx = sk->GetContextInterface(n);
    EXPECT_EQ(ctx->GetNumPoints(), 2);
    // Weights were added for vertex 1 only. Vertex 0 still counts as a point, so readers must cope
    // with a point that has no bones.
    EXPECT_EQ(ctx->GetNumAssignedBones(0), 0);
    EXPECT_FLOAT_EQ(ctx->GetBoneWeight(1, 0), 0.5f);
    // The world state is the mesh under the modifier.
    EXPECT_EQ(n->EvalWorldState(0).obj, tri);
}

// Builds a stack of two derived objects over one mesh. The "derived" line starts a new outer
// object, so the physique lands there while the skin stays in the inner one, and the checks walk
// from the outside in.
TEST(HostScene, SkinPhysiqueAndDerivedStatementsStackModifiers) {
    HostScene scene;
    std::string err;
    ASSERT_TRUE(LoadSceneText(R"(maxscene 1
node Bone1
  bone
end
node Bone2
  bone
end
node Body
  mesh
    v 0 0 0
    v 1 0 0
    v 0 1 0
    f 0 1 2
  end
  skin
    bone Bone1
    bone Bone2
    point 1 Bone1 0.25 Bone2 0.75
  end
  derived
  physique
    vertex 0 Bone2
    vertex 2 Bone1 0.5 Bone2 0.5
  end
end
)",
                              "t", scene, err))
        << err;
    auto* outer = dynamic_cast<IDerivedObject*>(scene.FindNode("Body")->GetObjectRef());
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->NumModifiers(), 1);
    auto* physique = dynamic_cast<PhysiqueModifier*>(outer->GetModifier(0));
    ASSERT_NE(physique, nullptr);
    ASSERT_EQ(physique->vertices.size(), 3u);
    // No "vertex" line names vertex 1, yet it keeps an empty entry, so the index into this list is
    // the mesh's vertex number.
    EXPECT_TRUE(physique->vertices[1].empty());
    ASSERT_EQ(physique->vertices[2].size(), 2u);
    EXPECT_EQ(physique->vertices[2][1].node, scene.FindNode("Bone2"));
    auto* inner = dynamic_cast<IDerivedObject*>(outer->GetObjRef());
    ASSERT_NE(inner, nullptr);
    auto* skin = static_cast<ISkin*>(inner->GetModifier(0)->GetInterface(I_SKIN));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetNumBones(), 2);
    ISkinContextData* points = skin->GetContextInterface(scene.FindNode("Body"));
    EXPECT_EQ(points->GetNumPoints(), 3);  // as many as the mesh has vertices
    ASSERT_EQ(points->GetNumAssignedBones(1), 2);
    // The result is an index into the skin's bone list, not a node: Bone2 was listed second, so it
    // is 1, and its weight on this vertex is 0.75.
    EXPECT_EQ(points->GetAssignedBone(1, 1), 1);
    EXPECT_FLOAT_EQ(points->GetBoneWeight(1, 1), 0.75f);
    EXPECT_NE(DumpScene(scene).find("    vertex 2 \"Bone1\":0.5 \"Bone2\":0.5\n"), std::string::npos);
    // FindBaseObject goes through both derived objects down to the mesh.
    EXPECT_NE(dynamic_cast<TriObject*>(outer->FindBaseObject()), nullptr);
}

// Makes a single chain in which node i is the child of node i - 1. A step that visited all earlier
// nodes for each new one would cost about 200 million visits here, and the lookup at the end needs
// the transforms of 19999 ancestors.
TEST(HostScene, DeepAndWideScenesReadInLinearTime) {
    std::string text = "maxscene 1\n";
    for (int i = 0; i < 20000; ++i) {
        text += "node N" + std::to_string(i) + "\n";
        if (i > 0) text += " parent N" + std::to_string(i - 1) + "\n";
        text += " key 0 pos 1 0 0\nend\n";
    }
    HostScene scene;
    std::string err;
    ASSERT_TRUE(LoadSceneText(text, "deep", scene, err)) << err;
    // World position of the deepest node sums every parent's offset.
    EXPECT_NEAR(scene.FindNode("N19999")->GetNodeTM(0).GetTrans().x, 20000.0f, 1e-2f);
}

TEST(HostScene, ImportInterfaceBuildsNodesObjectsAndMaterials) {
    HostScene scene;
    HostInterface ip(scene);
    HostImpInterface ii(scene);
    scene.CreateNode("Old");
    // Starting a new scene drops the node made before it, so later dumps hold only the imported
    // nodes.
    EXPECT_EQ(ii.NewScene(), 1);
    EXPECT_TRUE(scene.Nodes().empty());
    ImpNode* a = ii.CreateNode();
    ImpNode* b = ii.CreateNode();
    a->SetName("A");
    b->SetName("B");
    a->GetINode()->AttachChild(b->GetINode(), 1);
    auto* bone = static_cast<Object*>(ip.CreateInstance(GEOMOBJECT_CLASS_ID, BONE_OBJ_CLASSID));
    ASSERT_NE(bone, nullptr);
    // Only parameter 3 is changed. The dump below shows 10, 10 and 0.9 for the others, which are
    // the values a new bone starts with.
    bone->GetParamBlock(0)->SetValue(3, 0, 7.5f);
    b->GetINode()->SetObjectRef(bone);
    auto* mtl = static_cast<StdMat*>(ip.CreateInstance(MATERIAL_CLASS_ID, DMTL_CLASS_ID));
    mtl->SetName("M");
    BitmapTex* map = static_cast<BitmapTex*>(ip.CreateInstance(TEXMAP_CLASS_ID, BMTEX_CLASS_ID));
    map->SetMapName("wood.tga");
    mtl->SetSubTexmap(ID_DI, map);
    // Setting the map and switching it on are separate calls; the dump reports the slot as "on"
    // together with its amount.
    mtl->EnableMap(ID_DI, TRUE);
    a->GetINode()->SetMtl(mtl);
    ip.ActivateTexture(map, mtl);
    // An unregistered class id yields null, so callers must check the result before casting it.
    EXPECT_EQ(ip.CreateInstance(OSM_CLASS_ID, Class_ID(1, 1)), nullptr);
    EXPECT_EQ(ip.Calls().activatedTextures, 1);

    std::string dump = DumpScene(scene);
    EXPECT_NE(dump.find("node \"B\" parent \"A\"\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  params 0:10 1:10 2:0.9 3:7.5\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("map 1 on amount 1 class 0x240 name \"\" file \"wood.tga\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("  material \"M\"\n"), std::string::npos) << dump;
}

TEST(HostScene, ObjectLinesMakeOnlyClassesTheHostKnows) {
    struct Case {
        const char* line;
        // Receives the node's object and tells whether it has the expected C++ type. The lambdas
        // capture nothing, which is what lets them convert to this plain function pointer.
        bool (*made)(Object* o);
    };
    // Ids may be written in decimal or hexadecimal: 16 is 0x10, 48 is 0x30, 4113 is 0x1011 and
    // 4114 is 0x1012. The checks use dynamic_cast, so an object that merely reports the right id
    // would not pass.
    const Case cases[] = {
        {"object 16 9 0",
         [](Object* o) {
             auto* tri = dynamic_cast<TriObject*>(o);
             return tri && tri->GetMesh().getNumFaces() == 0;
         }},
        {"object 48 4113 0",
         [](Object* o) {
             auto* light = dynamic_cast<GenLight*>(o);
             return light && light->ClassID() == OMNI_LIGHT_CLASS_ID;
         }},
        {"object 48 4114 0",
         [](Object* o) {
             auto* light = dynamic_cast<GenLight*>(o);
             return light && light->ClassID() == SPOT_LIGHT_CLASS_ID;
         }},
        {"object 0x20 0x1002 0", [](Object* o) { return dynamic_cast<GenCamera*>(o) != nullptr; }},
        {"object 0x50 0x876234 0", [](Object* o) { return dynamic_cast<DummyObject*>(o) != nullptr; }},
        {"object 0x10 0x28bf6e8d 0x2ecca840", [](Object* o) { return dynamic_cast<BoneObject*>(o) != nullptr; }},
        // A shape keeps any class id, even that of a tri-object, and converts to nothing.
        {"object 0x40 9 0",
         [](Object* o) {
             // The id 9 0 is also that of a tri-object, so a conversion decided by class id alone
             // would wrongly accept this shape.
             return dynamic_cast<ShapeObject*>(o) && !o->CanConvertToType(triObjectClassID) &&
                    !o->ConvertToType(0, triObjectClassID);
         }},
    };
    for (const auto& c : cases) {
        HostScene scene;
        std::string err;
        ASSERT_TRUE(LoadSceneText(std::string("maxscene 1\nnode A\n ") + c.line + "\nend\n", "t", scene, err)) << err;
        EXPECT_TRUE(c.made(scene.FindNode("A")->GetObjectRef())) << c.line;
        EXPECT_NE(DumpScene(scene).find("node \"A\""), std::string::npos) << c.line;
    }
}

TEST(HostScene, ANodeNamingAnUnknownClassIsRefusedAndTheSceneStillDumps) {
    HostScene scene;
    std::string err;
    // The name contains bytes that are not valid UTF-8, and the node is never closed. The object
    // line is read first, so its error is the one reported.
    EXPECT_FALSE(LoadSceneText("maxscene 1\nnode P\xff\xff\xff\xffWorm\n object  2 1 8\n", "fuzz", scene, err));
    EXPECT_EQ(err, "fuzz:3: the host has no object class 0x2 0x1 0x8");
    // A failed load is not rolled back: the node stays in the scene without an object, and the
    // dump must handle that.
    EXPECT_NE(DumpScene(scene).find("  object none\n"), std::string::npos);
}

// Each impostor reports the ids of a known class without being of that C++ type. The dump has to
// test the real type before reading class-specific data, since a cast based on the id would read
// members that are not there.
TEST(HostScene, TheDumpTakesNoObjectAtItsClassId) {
    HostScene scene;
    const std::pair<SClass_ID, Class_ID> claims[] = {{GEN_DERIVOB_CLASS_ID, DERIVOB_CLASS_ID},
                                                     {GEOMOBJECT_CLASS_ID, triObjectClassID},
                                                     {LIGHT_CLASS_ID, OMNI_LIGHT_CLASS_ID}};
    int n = 0;
    for (const auto& claim : claims) {
        HostNode* node = scene.CreateNode(("N" + std::to_string(n++)).c_str());
        node->SetObjectRef(new Impostor(claim.first, claim.second));
        node->SetMtl(new ImpostorMtl(DMTL_CLASS_ID));
    }
    std::string dump = DumpScene(scene);
    EXPECT_NE(dump.find("  object super 0x2 class 0x2 0x0\n"), std::string::npos) << dump;
    // The material line follows the object line directly, which proves that no mesh or light
    // details were printed in between.
    EXPECT_NE(dump.find("  object super 0x10 class 0x9 0x0\n  material"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  object super 0x30 class 0x1011 0x0\n  material"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("mesh verts"), std::string::npos);
    EXPECT_EQ(dump.find("light color"), std::string::npos);
    EXPECT_EQ(dump.find("  ambient"), std::string::npos);
}

TEST(HostScene, AnObjectOffsetLeavesTheKeysAsTheyAre) {
    HostScene scene;
    std::string err;
    ASSERT_TRUE(LoadSceneText("maxscene 1\nnode A\n  key 0 pos 1 2 3\n  offset pos 1 1 1\nend\n", "t", scene, err))
        << err;
    HostNode* a = scene.FindNode("A");
    ASSERT_EQ(a->Keys().size(), 1u);
    EXPECT_EQ(a->GetNodeTM(0).GetTrans(), Point3(1, 2, 3));
    // The offset applies to the object alone: (1, 2, 3) plus (1, 1, 1) gives (2, 3, 4), while the
    // node's transform still equals its key.
    EXPECT_EQ(a->GetObjectTM(0).GetTrans(), Point3(2, 3, 4));
}

// Reads C's world position after each change made higher up. Any stored world transform must be
// renewed for all descendants, not just for the node that changed, or C would return its earlier
// position.
TEST(HostScene, WorldTransformsFollowEveryChange) {
    HostScene scene;
    HostInterface ip(scene);
    HostNode* a = scene.CreateNode("A");
    HostNode* b = scene.CreateNode("B", a);
    HostNode* c = scene.CreateNode("C", b);
    HostNode* other = scene.CreateNode("Other");
    a->SetNodeTM(0, TransMatrix(Point3(1, 0, 0)));
    EXPECT_EQ(c->GetNodeTM(0).GetTrans(), Point3(1, 0, 0));
    EXPECT_EQ(c->GetNodeTM(160).GetTrans(), Point3(1, 0, 0));
    // A key of an ancestor, read after the child's transform was.
    TransformKey key;
    key.t = 0;
    key.hasParams = true;
    key.pos = Point3(0, 5, 0);
    b->AddKey(key);
    // B's local (0, 5, 0) adds to A's (1, 0, 0), and C has no offset of its own.
    EXPECT_EQ(c->GetNodeTM(0).GetTrans(), Point3(1, 5, 0));
    // The ancestor placed anew.
    a->SetNodeTM(0, TransMatrix(Point3(2, 0, 0)));
    EXPECT_EQ(c->GetNodeTM(0).GetTrans(), Point3(2, 5, 0));
    // Another parent, and no parent.
    other->SetNodeTM(0, TransMatrix(Point3(0, 0, 7)));
    // With 0 as the second argument B keeps its local position instead of its world one, so C
    // moves to (0, 5, 7). Detaching below also keeps the local position and merely drops the
    // parent's share.
    other->AttachChild(b, 0);
    EXPECT_EQ(c->GetNodeTM(0).GetTrans(), Point3(0, 5, 7));
    b->DetachFromParent();
    EXPECT_EQ(c->GetNodeTM(0).GetTrans(), Point3(0, 5, 0));
}

TEST(HostScene, NoteKeysReadInTimeOrderWhateverTheOrderAdded) {
    DefNoteTrack track;
    const std::pair<TimeValue, const char*> added[] = {{10, "a"}, {5, "b"}, {10, "c"}, {5, "d"}};
    for (const auto& k : added) track.AddKey(k.first, k.second);
    auto keys = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < track.NumKeys(); ++i)
            out.push_back(std::to_string(track.GetKeyTime(i)) + ":" + track.GetKeyText(i));
        return out;
    };
    // Keys sort by time, and keys of equal time keep the order in which they were added: b before
    // d, a before c.
    EXPECT_EQ(keys(), (std::vector<std::string>{"5:b", "5:d", "10:a", "10:c"}));
    // Adding after a read must keep the order too, both in the middle and at the end.
    track.AddKey(7, "e");
    track.AddKey(20, "f");
    EXPECT_EQ(keys(), (std::vector<std::string>{"5:b", "5:d", "7:e", "10:a", "10:c", "20:f"}));
}

TEST(HostScene, ASceneFileThatIsNoFileIsRefusedAtOnce) {
    testsupport::TempFolder folder;
    std::string fifo = folder.File("pipe.scene");
#ifndef _WIN32
    // Opening a pipe for reading normally blocks until someone writes to it, so the loader has to
    // check the file type before opening, or this test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
#endif
    struct Case {
        std::string path;
        std::string error;
        bool notAFile;
    };
    std::vector<Case> cases = {
        {folder.Path(), folder.Path() + " is a folder", true},
        {folder.File("missing.scene"), "cannot open scene file " + folder.File("missing.scene"), false},
    };
#ifndef _WIN32
    cases.push_back({fifo, fifo + " is not a regular file", true});
#endif
    for (const Case& c : cases) {
        HostScene scene;
        std::string err;
        // Starts as the opposite of the expected value, so the check passes only if LoadSceneFile
        // writes the flag in both outcomes. A missing path counts as false; a folder or pipe
        // counts as true.
        bool notAFile = !c.notAFile;
        EXPECT_FALSE(LoadSceneFile(c.path, scene, err, &notAFile));
        EXPECT_EQ(err, c.error);
        EXPECT_EQ(notAFile, c.notAFile) << c.path;
    }
}
