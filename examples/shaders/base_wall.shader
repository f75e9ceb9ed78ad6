// Base wall shaders for the test level.
// Stages are drawn in order; the lightmap goes first.

textures/base_wall/metal_plate
{
	qer_editorimage textures/base_wall/metal_plate.tga
	surfaceparm metalsteps
	{
		map $lightmap
		rgbGen identity
	}
	{
		map textures/base_wall/metal_plate.tga
		blendFunc filter
		rgbGen identity
	}
}

textures/base_wall/grate_alpha
{
	surfaceparm trans
	surfaceparm nomarks
	cull none
	nopicmip
	{
		map textures/base_wall/grate.tga
		alphaFunc GE128
		depthWrite
		rgbGen vertex
	}
	{
		map $lightmap
		blendFunc GL_DST_COLOR GL_ZERO
		depthFunc equal
	}
}

textures/base_wall/light_strip
{
	q3map_surfacelight 400
	surfaceparm nomarks
	{
		map $lightmap
	}
	{
		map textures/base_wall/light_strip.jpg
		blendFunc GL_DST_COLOR GL_ZERO
	}
	{
		map textures/base_wall/light_strip_glow.tga
		blendFunc add
		rgbGen wave sin 0.5 0.5 0 1
	}
}

models/mapobjects/lamp/lamp
{
	{
		map models/mapobjects/lamp/lamp.tga
		rgbGen lightingDiffuse
	}
}
