textures/a
{
	{
		map a.tga // base
	}
	sort 3
}
