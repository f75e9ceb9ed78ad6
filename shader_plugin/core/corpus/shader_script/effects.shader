// Animated effects: frames, rotation, stretching and quoted names.

textures/effects/fire_anim
{
	surfaceparm nolightmap
	surfaceparm noimpact
	{
		animMap 8 textures/effects/fire1.tga textures/effects/fire2.tga textures/effects/fire3.tga textures/effects/fire4.tga
		blendFunc add
		rgbGen identity
	}
}

textures/effects/portal_swirl
{
	surfaceparm nolightmap
	{
		clampmap textures/effects/swirl.tga
		tcMod rotate 45
		tcMod stretch sawtooth 1 0.1 0 0.25
		blendFunc blend
	}
	{
		map "textures/effects/swirl ring.tga"
		tcMod rotate -20
		blendFunc add
		alphaFunc GT0
	}
}

textures/effects/flag_wave
{
	cull none
	deformVertexes wave 30 sin 0 3 0 0.2
	{
		map textures/effects/flag.tga
		alphaFunc LT128
		rgbGen vertex
	}
	{
		map textures/effects/flag_shine.tga
		blendFunc GL_SRC_ALPHA GL_ONE
		tcGen environment
		rgbGen oneMinusVertex
	}
}

textures/effects/scroll_sign
{
	{
		map textures/effects/sign.tga
		tcMod scroll 0.5 0
		clampTexCoords
	}
	{
		map textures/effects/missing_overlay.tga
		blendFunc filter
	}
}
