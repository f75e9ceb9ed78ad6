/*
 * Draws the shader preview in an MFC view that owns its GL context. OnCreate builds the context,
 * shares texture names with the context current at that moment and starts a timer whose ticks keep
 * the pane repainting. ReloadPreview compiles the frame's script into m_preview. OnDraw then
 * advances the animation and, for each stage, runs SetUpStage, DrawShape and ResetState in that
 * order, so that no stage inherits the blend, matrix or corner colours of the one before. Handlers
 * that draw or change GL state make the context current first and release it before they return.
 */
#include "GLView.h"

#include <afxdlgs.h>

#include "MainFrame.h"
#include "resource.h"

namespace {

// Set while a pane paints: a second paint of any pane is skipped.
bool g_drawing = false;

constexpr UINT_PTR kTimerId = 0;
// A full turn takes a drag of 1296 pixels, 360 / 0.27778.
constexpr float kDegreesPerPixel = 0.2777777777777778f;

// Fn is deduced from the field, so the entry takes on the field's type. The compiler cannot tell
// whether the offset belongs to that type; each pair in the QglCalls constructor has to be matched
// by hand.
template <typename Fn>
void Take(const QERQglTable& table, int offset, Fn& fn) {
    fn = table.Entry<Fn>(offset);
}

// What the preview compiler asks of the host, through the bridge.
class CHostPreview : public IPreviewHost {
  public:
    CHostPreview(CHostBridge& host, HWND owner) : m_host(host), m_owner(owner) {}
    // On false the record is left as it was.
    bool FindTexture(const std::string& name, PreviewTextureRecord& record) override {
        qtexture_t* texture = m_host.TryTextureForName(name);
        if (!texture) return false;
        record = PreviewTextureRecord{texture->texture_number, texture->width, texture->height};
        return true;
    }
    // Falls back to a default-constructed record when the host returns no texture.
    PreviewTextureRecord DefaultTexture() override {
        qtexture_t* texture = m_host.TextureForName("notexture");
        return texture ? PreviewTextureRecord{texture->texture_number, texture->width, texture->height}
                       : PreviewTextureRecord{};
    }
    void ConsolePrint(const std::string& text) override { m_host.ConsoleWrite(text); }
    // The answer is ignored, so OK and Cancel have the same effect.
    void ShaderNotFound(const std::string&) override {
        ::MessageBoxA(m_owner, "Shader not found", "Tolva", MB_OKCANCEL | MB_ICONEXCLAMATION);
    }

  private:
    CHostBridge& m_host;
    HWND m_owner;
};

}  // namespace

// The pointers are read once, here. The host's table must be filled before a view is constructed,
// and later changes to it do not reach this copy.
QglCalls::QglCalls(const QERQglTable& t) {
    Take(t, kQglAlphaFunc, alphaFunc);
    Take(t, kQglBegin, begin);
    Take(t, kQglBindTexture, bindTexture);
    Take(t, kQglBlendFunc, blendFunc);
    Take(t, kQglClear, clear);
    Take(t, kQglClearColor, clearColor);
    Take(t, kQglColor3f, color3f);
    Take(t, kQglCullFace, cullFace);
    Take(t, kQglDisable, disable);
    Take(t, kQglEnable, enable);
    Take(t, kQglEnd, end);
    Take(t, kQglLoadIdentity, loadIdentity);
    Take(t, kQglMatrixMode, matrixMode);
    Take(t, kQglPolygonMode, polygonMode);
    Take(t, kQglPopMatrix, popMatrix);
    Take(t, kQglPushMatrix, pushMatrix);
    Take(t, kQglRotatef, rotatef);
    Take(t, kQglScalef, scalef);
    Take(t, kQglTexCoord2f, texCoord2f);
    Take(t, kQglTexEnvf, texEnvf);
    Take(t, kQglTexGenf, texGenf);
    Take(t, kQglTexParameterf, texParameterf);
    Take(t, kQglTranslatef, translatef);
    Take(t, kQglVertex3f, vertex3f);
    Take(t, kQglViewport, viewport);
    Take(t, kQglAfterSwap, afterSwap);
    Take(t, kQglChoosePixelFormat, preparePixelFormat);
    Take(t, kQwglCreateContext, createContext);
    Take(t, kQwglDeleteContext, deleteContext);
    Take(t, kQwglMakeCurrent, makeCurrent);
    Take(t, kQwglShareLists, shareLists);
    Take(t, kQwglSwapBuffers, swapBuffers);
    Take(t, kQwglGetCurrentContext, currentContext);
    Take(t, kQgluPerspective, perspective);
}

BEGIN_MESSAGE_MAP(CGLView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_COMMAND(ID_VIEW_CUBE, OnCube)
    ON_COMMAND(ID_VIEW_2D, OnFlat)
    ON_COMMAND(ID_BACKGROUND_COLOUR, OnBackgroundColour)
END_MESSAGE_MAP()

CGLView::CGLView(CHostBridge& host, CMainFrame& frame)
    : m_host(host), m_frame(frame), m_gl(host.Qgl()), m_preview(::GetTickCount()) {
    m_arrow = ::LoadCursor(nullptr, IDC_ARROW);
    m_sizeAll = ::LoadCursor(nullptr, IDC_SIZEALL);
}

BOOL CGLView::PreCreateWindow(CREATESTRUCTA& cs) {
    // CS_OWNDC gives the window one device context for its whole life, so the pixel format set in
    // OnCreate still holds for the later GetDC and paint calls. m_arrow is loaded in the
    // constructor because it is needed here, before the window exists.
    cs.lpszClass = AfxRegisterWndClass(CS_OWNDC | CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, m_arrow);
    return CView::PreCreateWindow(cs);
}

// Returning -1 makes the window creation fail. Each failure path first deletes the context if
// there is one, sets m_context to null and gives back the DC.
int CGLView::OnCreate(LPCREATESTRUCTA cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    HDC dc = ::GetDC(m_hWnd);
    // The pixel format must be set before createContext, which builds the context for the format
    // of the DC.
    m_gl.preparePixelFormat(dc, 0);
    m_context = m_gl.createContext(dc);
    if (!m_context) {
        ::MessageBoxA(nullptr, "Error creating OpenGL context!", "Tolva plugin", MB_ICONERROR);
        ::ReleaseDC(m_hWnd, dc);
        return -1;
    }
    // The source of the sharing is the context current now, so this has to run before makeCurrent
    // switches to the new one. Sharing also has to come before the new context holds objects of
    // its own.
    if (!m_gl.shareLists(m_gl.currentContext(), m_context)) {
        ::MessageBoxA(nullptr, "Error sharing lists with new context!", "Tolva plugin", MB_ICONERROR);
        m_gl.deleteContext(m_context);
        m_context = nullptr;
        ::ReleaseDC(m_hWnd, dc);
        return -1;
    }
    if (!m_gl.makeCurrent(dc, m_context)) {
        m_host.ConsolePrint("Tolva: qwglMakeCurrent failed\n");
        m_gl.deleteContext(m_context);
        m_context = nullptr;
        ::ReleaseDC(m_hWnd, dc);
        return -1;
    }
    // 1/255, which brings the 0 to 255 background into GL's range: 255, 255, 128 becomes 1, 1,
    // 0.502.
    const float k = 0.003921569f;
    m_gl.clearColor(m_background[0] * k, m_background[1] * k, m_background[2] * k, 0.0f);
    m_gl.disable(GL_DITHER);
    m_gl.cullFace(GL_BACK);
    // DrawShape relies on culling, as there is no depth test; a quad wound clockwise towards the
    // eye disappears.
    m_gl.enable(GL_CULL_FACE);
    // Modulate multiplies the texture by the corner colour, so white corners leave it unchanged.
    m_gl.texEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    m_gl.enable(GL_TEXTURE_2D);
    RefreshTexture();
    m_gl.texParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_gl.texParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl.makeCurrent(nullptr, nullptr);
    ::ReleaseDC(m_hWnd, dc);
    // SetTimer raises an interval this short to its minimum of 10 ms.
    SetTimer(kTimerId, 5);
    return 0;
}

// Keeps the previous record when the host has no texture to offer.
void CGLView::RefreshTexture() {
    qtexture_t* texture = m_host.TextureForName(m_host.CurrentTexture());
    if (!texture) return;
    m_hostTexture = PreviewTextureRecord{texture->texture_number, texture->width, texture->height};
}

// The host texture is refreshed even without a shader, because OnDraw then shows that texture
// alone. The script is compiled from a local copy, and the CHostPreview lives on the stack, so it
// serves this one call.
void CGLView::ReloadPreview() {
    RefreshTexture();
    if (!m_frame.m_frameScript.m_hasShader) return;
    ShaderScript script = m_frame.m_frameScript.m_script;
    CHostPreview host(m_host, m_frame.GetSafeHwnd());
    m_preview.Compile(script, m_frame.m_frameScript.m_textureName, host);
    if (m_preview.SkipWarning()) m_host.ConsolePrint("Tolva: Warning - Stages/Frames are being skipped in preview\n");
    Invalidate();
}

void CGLView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // Null when creation failed or after OnDestroy; there is nothing to size then.
    if (!m_context) return;
    HDC dc = ::GetDC(m_hWnd);
    if (!m_gl.makeCurrent(dc, m_context)) {
        ::MessageBoxA(m_hWnd, "Error creating context : OnSize", "Tolva", MB_OK);
        ::ReleaseDC(m_hWnd, dc);
        return;
    }
    // A minimised frame or a collapsed pane has no height.
    const int height = cy > 0 ? cy : 1;
    m_gl.viewport(0, 0, cx, cy);
    // The push and the pop both act on the modelview matrix. Only the projection is changed in
    // between, and the mode must be back at GL_MODELVIEW before the pop.
    m_gl.pushMatrix();
    m_gl.matrixMode(GL_PROJECTION);
    m_gl.loadIdentity();
    // The eye ends up 5 units in front of the origin. The flat square at z = 1 is then 4 away with
    // half size 1, and the cube's front face at z = 2 + 0.6 is 2.4 away with half size 0.6. Both
    // give 0.25, so the two views start at the same apparent size.
    m_gl.perspective(40.0, static_cast<double>(cx) / height, static_cast<double>(0.1f), 10.0);
    m_gl.translatef(0.0f, 0.0f, -5.0f);
    m_gl.matrixMode(GL_MODELVIEW);
    m_gl.popMatrix();
    m_gl.makeCurrent(nullptr, nullptr);
    Invalidate();
    ::ReleaseDC(m_hWnd, dc);
}

void CGLView::OnDestroy() {
    if (m_context) {
        // The context is taken off the thread before it is deleted, and the null afterwards makes
        // OnSize and OnDraw return early.
        if (m_gl.currentContext() == m_context) m_gl.makeCurrent(nullptr, nullptr);
        m_gl.deleteContext(m_context);
        m_context = nullptr;
    }
    KillTimer(kTimerId);
    CView::OnDestroy();
}

// The vertex call comes last because GL attaches the current colour and texture coordinate to a
// vertex when it is issued.
void CGLView::Corner(float c, float s, float t, float x, float y, float z) {
    m_gl.color3f(c, c, c);
    m_gl.texCoord2f(s, t);
    m_gl.vertex3f(x, y, z);
}

// Expects SetUpStage or ResetState to have bound the texture and filled m_corner. From the stage
// itself it reads only the ratio, which is why OnDraw can pass a stage that holds nothing else.
void CGLView::DrawShape(const PreviewStage& stage) {
    const auto [s, t] = stage.CurrentRatio();
    // Corners run bottom left, bottom right, top right, top left as seen from outside the face.
    // Texture t is 0 at the top edge and grows downwards.
    auto quad = [&](const float(&v)[4][3]) {
        m_gl.begin(GL_QUADS);
        Corner(m_corner[0], 0.0f, t, v[0][0], v[0][1], v[0][2]);
        Corner(m_corner[1], s, t, v[1][0], v[1][1], v[1][2]);
        Corner(m_corner[2], s, 0.0f, v[2][0], v[2][1], v[2][2]);
        Corner(m_corner[3], 0.0f, 0.0f, v[3][0], v[3][1], v[3][2]);
        m_gl.end();
    };
    if (m_viewMode == 1) {
        m_gl.polygonMode(GL_FRONT_AND_BACK, GL_FILL);
        quad({{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}});
        return;
    }
    const float h = 0.6f;
    m_gl.pushMatrix();
    // GL applies the last call to the vertices first: the cube turns about its own upright axis,
    // then tilts about the horizontal one, and only then moves along the view axis. With the
    // translation last, the rotations would swing the cube around the origin instead.
    m_gl.translatef(0.0f, 0.0f, m_distance);
    m_gl.rotatef(m_rotationX, 1.0f, 0.0f, 0.0f);
    m_gl.rotatef(m_rotationY, 0.0f, 1.0f, 0.0f);
    // Front, right, back, left, top, bottom, each counter-clockwise from outside. Culling drops
    // the faces turned away, and the remaining faces of a convex cube never overlap, so their
    // order does not matter.
    quad({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}});
    quad({{h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}});
    quad({{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}});
    quad({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}});
    quad({{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}});
    quad({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});
    m_gl.popMatrix();
}

// Returns false for a disabled stage or a negative texture, before any GL state is touched, so the
// caller can skip ResetState as well.
bool CGLView::SetUpStage(const PreviewStage& stage) {
    const int texture = stage.CurrentTexture();
    if (texture < 0 || stage.disabled) return false;
    for (float& c : m_corner) c = 1.0f;
    m_gl.bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    if (stage.blendEnabled) {
        m_gl.enable(GL_BLEND);
        m_gl.blendFunc(stage.blendSource, stage.blendDest);
    } else {
        m_gl.disable(GL_BLEND);
    }
    if (stage.alphaEnabled) {
        m_gl.enable(GL_ALPHA_TEST);
        m_gl.alphaFunc(stage.alphaFunction, stage.AlphaReferenceGL());
    } else {
        m_gl.disable(GL_ALPHA_TEST);
    }
    const float wrap = stage.clamp ? GL_CLAMP : GL_REPEAT;
    // Wrap modes are stored in the bound texture object, so these calls must follow the bind
    // above.
    m_gl.texParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    m_gl.texParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    m_gl.matrixMode(GL_TEXTURE);
    m_gl.loadIdentity();
    // Shifting by half a texture before and after makes the modifiers act about its centre. With a
    // scale of 2, s = 0.5 stays 0.5, while 0 becomes -0.5 and 1 becomes 1.5.
    m_gl.translatef(0.5f, 0.5f, 0.0f);
    // Each call multiplies on the right, so the last modifier in the list reaches the coordinates
    // first. A scale of 2 followed by a scroll of 0.25 moves the image by 0.5. Only the scale
    // comes from the record; the other values are read from the stage.
    for (const PreviewRecord& mod : stage.tcMods) {
        switch (mod.type) {
        case kTcModRotate: m_gl.rotatef(stage.rotation, 0.0f, 0.0f, 1.0f); break;
        case kTcModScale: m_gl.scalef(mod.slot[1], mod.slot[2], 1.0f); break;
        case kTcModScroll: m_gl.translatef(stage.scrollS, stage.scrollT, 0.0f); break;
        case kTcModStretch: m_gl.scalef(stage.stretch, stage.stretch, 1.0f); break;
        case kTcModTurb: m_gl.scalef(stage.turbS, stage.turbT, 1.0f); break;
        default: break;
        }
    }
    m_gl.translatef(-0.5f, -0.5f, 0.0f);
    m_gl.matrixMode(GL_MODELVIEW);
    for (const PreviewRecord& gen : stage.tcGens)
        if (gen.type == kTcGenEnvironment) {
            // Generated coordinates replace those sent by Corner, though the texture matrix still
            // applies to them. ResetState switches generation off, or the next stage would be
            // mapped this way too.
            m_gl.enable(GL_TEXTURE_GEN_S);
            m_gl.enable(GL_TEXTURE_GEN_T);
            m_gl.texGenf(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            m_gl.texGenf(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        }
    switch (stage.colourGen.type) {
    case kColourWave:
        for (float& c : m_corner) c = stage.colour;
        break;
    // A fixed gradient, from full at the bottom left to black at the top right. The case below
    // holds one minus each of these values.
    case kColourVertex: m_corner[0] = 1.0f, m_corner[1] = 0.5f, m_corner[2] = 0.0f, m_corner[3] = 0.5f; break;
    case kColourOneMinusVertex: m_corner[0] = 0.0f, m_corner[1] = 0.5f, m_corner[2] = 1.0f, m_corner[3] = 0.5f; break;
    default: break;
    }
    return true;
}

void CGLView::ResetState() {
    // Binding comes first because the wrap calls further down act on whichever texture is bound,
    // here the host's current one.
    m_gl.bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_hostTexture.texture));
    m_gl.disable(GL_BLEND);
    m_gl.disable(GL_ALPHA_TEST);
    m_gl.matrixMode(GL_TEXTURE);
    m_gl.loadIdentity();
    m_gl.matrixMode(GL_MODELVIEW);
    m_gl.disable(GL_TEXTURE_GEN_S);
    m_gl.disable(GL_TEXTURE_GEN_T);
    m_gl.texGenf(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    m_gl.texGenf(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    m_gl.texParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    m_gl.texParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    for (float& c : m_corner) c = 1.0f;
}

// Stages are drawn in list order into the back buffer, each blended over what is already there,
// and the result is shown by one swap. Each return after g_drawing is set has to clear it,
// otherwise no pane would paint again. A paint skipped by the guard is made up for at the next
// timer tick.
void CGLView::OnDraw(CDC* dc) {
    if (g_drawing || !m_context) return;
    g_drawing = true;
    // Takes the same tick clock that seeded m_preview in the constructor.
    m_preview.Update(::GetTickCount());
    HDC paintDc = dc->GetSafeHdc();
    if (!m_gl.makeCurrent(paintDc, m_context)) {
        m_host.ConsolePrint("Tolva: qwglMakeCurrent failed\n");
        g_drawing = false;
        return;
    }
    m_gl.clear(GL_COLOR_BUFFER_BIT);
    if (m_frame.m_frameScript.m_hasShader) {
        for (const PreviewStage& original : m_preview.Stages()) {
            PreviewStage stage = original;
            if (!SetUpStage(stage)) continue;
            DrawShape(stage);
            ResetState();
        }
    } else {
        // Without a shader there is no SetUpStage, so ResetState does the binding of the host's
        // texture and whitens the corners. Blending is enabled after it because it turns blending
        // off.
        ResetState();
        m_gl.enable(GL_BLEND);
        m_gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        PreviewStage stage;
        stage.ratios.push_back(TextureRatio(m_hostTexture.width, m_hostTexture.height));
        DrawShape(stage);
    }
    m_gl.swapBuffers(paintDc);
    m_gl.afterSwap();
    m_gl.makeCurrent(nullptr, nullptr);
    g_drawing = false;
}

void CGLView::OnLButtonDown(UINT, CPoint point) {
    if (m_viewMode != 0) return;
    m_lastPoint = point;
    // Capture keeps the moves and the button release coming when the pointer leaves the pane.
    SetCapture();
    m_dragging = true;
    ::SetCursor(m_sizeAll);
}

void CGLView::OnLButtonUp(UINT, CPoint) {
    if (m_viewMode != 0) return;
    m_lastPoint = CPoint(0, 0);
    ::ReleaseCapture();
    m_dragging = false;
    ::SetCursor(m_arrow);
}

void CGLView::OnMouseMove(UINT, CPoint point) {
    if (m_viewMode != 0 || ::GetCapture() != m_hWnd) return;
    if (m_dragging) {
        // Vertical movement tilts about X and horizontal movement spins about Y: 90 pixels to the
        // right add 25 degrees. Only the step since the last move counts, so m_lastPoint is
        // updated each time.
        m_rotationX += (point.y - m_lastPoint.y) * kDegreesPerPixel;
        m_rotationY += (point.x - m_lastPoint.x) * kDegreesPerPixel;
        Invalidate();
    }
    m_lastPoint = point;
}

void CGLView::OnKeyDown(UINT key, UINT, UINT) {
    if (key == VK_INSERT) {
        // Insert brings the cube 0.1 nearer to the eye and Delete takes it 0.1 away. The flat view
        // does not use m_distance and looks the same after either key.
        m_distance += 0.1f;
        Invalidate();
    } else if (key == VK_DELETE) {
        m_distance -= 0.1f;
        Invalidate();
    }
}

// The chosen item comes back to this window as a WM_COMMAND and ends in OnCube, OnFlat or
// OnBackgroundColour. Destroying the loaded menu also frees its popup.
void CGLView::OnRButtonDown(UINT, CPoint point) {
    HMENU menu = ::LoadMenuA(AfxGetApp()->m_hInstance, MAKEINTRESOURCEA(IDR_PREVIEW_MENU));
    if (!menu) return;
    HMENU popup = ::GetSubMenu(menu, 0);
    ::CheckMenuItem(popup, ID_VIEW_CUBE, m_viewMode == 0 ? MF_CHECKED : MF_UNCHECKED);
    ::CheckMenuItem(popup, ID_VIEW_2D, m_viewMode == 1 ? MF_CHECKED : MF_UNCHECKED);
    POINT screen{point.x, point.y};
    ::ClientToScreen(m_hWnd, &screen);
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

// Windows does not send this message while the mouse is captured, so the drag cursor set in
// OnLButtonDown stays until the button is released.
BOOL CGLView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    ::SetCursor(m_arrow);
    return CView::OnSetCursor(wnd, hitTest, message);
}

void CGLView::OnTimer(UINT_PTR id) {
    if (id == kTimerId)
        Invalidate(FALSE);
    else
        CView::OnTimer(id);
}

void CGLView::OnCube() {
    m_viewMode = 0;
    Invalidate();
}

void CGLView::OnFlat() {
    m_viewMode = 1;
    Invalidate();
}

// The clear colour is part of the context's state, so setting it once is enough; the next timer
// repaint shows it. Cancel leaves both the stored and the GL colour alone.
void CGLView::OnBackgroundColour() {
    CColorDialog dialog(
        RGB(static_cast<int>(m_background[0]), static_cast<int>(m_background[1]), static_cast<int>(m_background[2])), 0,
        this);
    if (dialog.DoModal() != IDOK) return;
    COLORREF colour = dialog.GetColor();
    m_background[0] = GetRValue(colour);
    m_background[1] = GetGValue(colour);
    m_background[2] = GetBValue(colour);
    HDC dc = ::GetDC(m_hWnd);
    if (m_gl.makeCurrent(dc, m_context)) {
        m_gl.clearColor(m_background[0] / 255.0f, m_background[1] / 255.0f, m_background[2] / 255.0f, 0.0f);
        m_gl.makeCurrent(nullptr, nullptr);
    } else {
        m_host.ConsolePrint("Tolva: qwglMakeCurrent failed\n");
    }
    ::ReleaseDC(m_hWnd, dc);
}
