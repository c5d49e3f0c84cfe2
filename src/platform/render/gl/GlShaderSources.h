/*
 * GLSL text for the backend's passes, held as vertex and fragment pairs: shadow depth, meshes,
 * sky, sprites, UI and a final blur. Attribute locations are a contract with the C++ code that
 * sets up the vertex arrays. The mesh and shadow shaders read the model matrix from the same
 * locations, 4 to 7, so one instance layout can feed both. Sky and blur read no attributes:
 * gl_VertexID 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3), a triangle that covers
 * the view.
 */
#pragma once
// The backend's shaders, written in the common subset of GLSL 3.30 and GLSL ES 3.00; the
// version line (and the ES precision lines) are put in front when they are compiled.

namespace ironlap::gl {

// Lit or unlit meshes, one instance per batched item.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColour;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;
out vec3 vShadow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 normal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vWorld = world.xyz;
    vNormal = normal;
    vColour = aColour * iColour;
    vUv = aUv;
    // Pushing the lookup point out along the normal keeps lit faces free of shadow acne.
    vShadow = (uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

// Shadow only takes away direct sun, so shaded faces keep their ambient light. With
// uShadowStrength 0.6 and two of four taps lit, s is 2 and the sun counts 1 - 0.6 * 0.5 = 0.7.
// Points outside the map count as fully lit. uToSun must have unit length, as it is not normalised
// here. Back faces flip the normal, so thin sheets are lit from both sides. Fog starting at 100 m
// and ending at 300 m gives uFog (100, 0.005), so a point 200 m away is half fogged.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;
in vec3 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uLit;
uniform float uFogged;
uniform float uShadowed;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCamera;
uniform vec3 uFogColour;
uniform vec2 uFog;
layout(location = 0) out vec4 outColour;

float sunVisibility() {
    if (uShadowed < 0.5) return 1.0;
    if (vShadow.x <= 0.0 || vShadow.x >= 1.0 || vShadow.y <= 0.0 || vShadow.y >= 1.0 || vShadow.z >= 1.0) return 1.0;
    // Four filtered taps: a soft edge about two texels wide.
    vec2 o = uShadowTexel * 0.75;
    float s = texture(uShadowMap, vec3(vShadow.xy + vec2(-o.x, -o.y), vShadow.z))
            + texture(uShadowMap, vec3(vShadow.xy + vec2( o.x, -o.y), vShadow.z))
            + texture(uShadowMap, vec3(vShadow.xy + vec2(-o.x,  o.y), vShadow.z))
            + texture(uShadowMap, vec3(vShadow.xy + vec2( o.x,  o.y), vShadow.z));
    return 1.0 - uShadowStrength * (1.0 - s * 0.25);
}

void main() {
    vec4 base = texture(uTexture, vUv) * vColour;
    vec3 colour = base.rgb;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float direct = max(dot(n, uToSun), 0.0);
        if (direct > 0.0) direct *= sunVisibility();
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        colour = base.rgb * (ambient + uSunColour * direct);
    }
    if (uFogged > 0.5) {
        float f = clamp((length(vWorld - uCamera) - uFog.x) * uFog.y, 0.0, 1.0);
        colour = mix(colour, uFogColour, f);
    }
    outColour = vec4(colour, base.a);
}
)";

// Depth only, into the sun's shadow map.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// The depth comes from gl_Position and is written without any help from this stage, so there is no
// colour output to declare. The empty shader must stay: OpenGL ES does not link a program for
// drawing without a fragment shader.
inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// The sky: one triangle over the whole view at the far plane; the colour comes from the
// direction of each pixel, the clouds from a tiling noise texture.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Below the horizon the ground colour is reached in full at d.y = -1/6. Adding 0.12 to the divisor
// keeps the cloud lookup finite at the horizon. A cover of 0.4 puts edge at 0.6, so noise under
// 0.52 leaves clear sky and noise over 0.82 gives full cloud. The clouds take their own sun glow
// before toSun is reduced; the reduction must come before the last sum, where the 600th power
// draws the sun's disc and the 12th its wide halo, so that thick cloud hides the disc.
inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform sampler2D uClouds;
uniform vec3 uCloudColour;
uniform float uCloudCover;
layout(location = 0) out vec4 outColour;
void main() {
    vec3 d = normalize(vDirection);
    vec3 colour;
    if (d.y >= 0.0) colour = mix(uSkyHorizon, uSkyTop, pow(d.y, 0.6));
    else colour = mix(uSkyHorizon, uGround, clamp(-d.y * 6.0, 0.0, 1.0));
    float toSun = max(dot(d, uToSun), 0.0);
    if (uCloudCover > 0.0 && d.y > 0.0) {
        // A flat cloud layer overhead: one lookup of the tiling noise, cut off by the cover,
        // thinning out towards the horizon where the layer is seen edge-on.
        vec2 layer = d.xz / (d.y + 0.12);
        float n = texture(uClouds, layer * 0.11).r;
        float edge = 1.0 - uCloudCover;
        float c = smoothstep(edge - 0.08, edge + 0.22, n) * smoothstep(0.0, 0.22, d.y);
        vec3 shaded = uCloudColour * mix(0.72, 1.0, smoothstep(edge, edge + 0.4, n));
        shaded += uSunColour * pow(toSun, 8.0) * 0.35;
        colour = mix(colour, mix(uSkyHorizon, shaded, 0.55 + 0.45 * smoothstep(0.0, 0.5, d.y)), c * 0.92);
        toSun *= 1.0 - c * 0.8;
    }
    colour += uSunColour * (pow(toSun, 600.0) * 1.5 + pow(toSun, 12.0) * 0.18);
    outColour = vec4(colour, 1.0);
}
)";

// Particles and trails: world-space vertices built on the CPU, fogged like the meshes.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColour;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uAdditive has to agree with the blend function the caller sets. Mixing an additive sprite
// towards the fog colour would add that colour to the picture and make distant sprites glow, so
// its light is scaled down instead: a fog factor of 0.25 leaves 0.75 of it. Alpha is not fogged in
// either case.
inline constexpr const char* kSpriteFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform vec3 uCamera;
uniform vec3 uFogColour;
uniform vec2 uFog;
uniform float uAdditive;
layout(location = 0) out vec4 outColour;
void main() {
    vec4 c = texture(uTexture, vUv) * vColour;
    float f = clamp((length(vWorld - uCamera) - uFog.x) * uFog.y, 0.0, 1.0);
    // Added light fades out in fog; blended colour fades towards the fog colour.
    if (uAdditive > 0.5) c.rgb *= 1.0 - f;
    else c.rgb = mix(c.rgb, uFogColour, f);
    outColour = c;
}
)";

// The UI layer: pixel coordinates, y up.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The colour is not multiplied by its alpha here; UiRenderer's blend function does that. A white,
// opaque texel passes the vertex colour through unchanged.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(uTexture, vUv) * vColour; }
)";

// The motion blur: one triangle over the screen copies the views' picture, averaging for a
// blurring view six samples on the way from the pixel towards the view's centre.
inline constexpr const char* kBlurVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uRect holds x, y, width and height in pixels from the lower left, uBlur the strength and the
// sharp radius as a share of the view's height. Where views overlap, the last one wins. In a view
// 1000 pixels high with uBlur (0.1, 0.2), a pixel 350 from the centre gets weight 0.5 and steps of
// 3.5 pixels, so the sixth sample lies 17.5 pixels inwards. The clamp keeps samples from reading a
// neighbouring view. The test for view < 0 must come first, as it guards the array index.
inline constexpr const char* kBlurFragment = R"(
uniform sampler2D uPicture;
uniform int uViews;
uniform vec4 uRect[4];
uniform vec2 uBlur[4];
layout(location = 0) out vec4 outColour;
void main() {
    vec2 pixel = gl_FragCoord.xy;
    int view = -1;
    for (int i = 0; i < 4; ++i) {
        if (i >= uViews) break;
        vec4 r = uRect[i];
        if (pixel.x >= r.x && pixel.y >= r.y && pixel.x < r.x + r.z && pixel.y < r.y + r.w) view = i;
    }
    if (view < 0 || uBlur[view].x <= 0.0) {
        outColour = texelFetch(uPicture, ivec2(pixel), 0);
        return;
    }
    vec4 r = uRect[view];
    vec2 centre = r.xy + r.zw * 0.5;
    vec2 away = pixel - centre;
    float clear = uBlur[view].y;
    float weight = smoothstep(clear, clear + 0.3, length(away) / r.w);
    if (weight <= 0.0) {  // the sharp middle
        outColour = texelFetch(uPicture, ivec2(pixel), 0);
        return;
    }
    // Whole texels, unfiltered: the samples are averaged anyway, and filtering costs.
    vec2 stepPx = away * (uBlur[view].x * weight / 5.0);
    ivec2 lo = ivec2(r.xy), hi = ivec2(r.xy + r.zw) - 1;
    vec3 sum = vec3(0.0);
    for (int k = 0; k < 6; ++k)
        sum += texelFetch(uPicture, clamp(ivec2(pixel - stepPx * float(k)), lo, hi), 0).rgb;
    outColour = vec4(sum / 6.0, 1.0);
}
)";

}  // namespace ironlap::gl
